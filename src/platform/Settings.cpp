// The build's settings with their run-time overrides.
#include "platform/Settings.h"

#include <cstdlib>
#include <string>

namespace halden::platform {

namespace {

// Finds a setting by name in a constant table that pairs it with its build value, and lets the
// environment override that value. The environment is read again on each call, and only for names
// in the table.
struct Entry {
    std::string_view name;
    std::string_view buildValue;
};

// A new setting needs a row here, since Get answers an unlisted name with an empty string even if
// the environment has it.
constexpr Entry kSettings[] = {
    {"HALDEN_WEB_HOST", HALDEN_DEFAULT_WEB_HOST},
    {"HALDEN_ACCESS_SEGMENT", HALDEN_DEFAULT_ACCESS_SEGMENT},
    {"HALDEN_MAPS_API_KEY", HALDEN_DEFAULT_MAPS_API_KEY},
    {"HALDEN_MAPS_WEB_BASE", HALDEN_DEFAULT_MAPS_WEB_BASE},
    {"HALDEN_MAPS_SITE_BASE", HALDEN_DEFAULT_MAPS_SITE_BASE},
    {"HALDEN_MAPS_APP_URL", HALDEN_DEFAULT_MAPS_APP_URL},
    {"HALDEN_TILE_URL", HALDEN_DEFAULT_TILE_URL},
    {"HALDEN_TILE_URL_SATELLITE", HALDEN_DEFAULT_TILE_URL_SATELLITE},
    {"HALDEN_TILE_ATTRIBUTION", HALDEN_DEFAULT_TILE_ATTRIBUTION},
    {"HALDEN_MAP_PACK", HALDEN_DEFAULT_MAP_PACK},
    {"HALDEN_PHARMACIES_URL", HALDEN_DEFAULT_PHARMACIES_URL},
    {"HALDEN_MAKER_URL", HALDEN_DEFAULT_MAKER_URL},
    {"HALDEN_STORE_URL", HALDEN_DEFAULT_STORE_URL},
    {"HALDEN_PACKAGE_ID", HALDEN_DEFAULT_PACKAGE_ID},
};

}  // namespace

std::string Settings::Get(std::string_view name) {
    for (const Entry& entry : kSettings) {
        if (entry.name == name) {
            // getenv needs a terminated string, which a string_view does not promise, hence the
            // copy. A variable set to nothing still overrides the build value, because only a null
            // result falls back.
            const char* fromEnvironment = std::getenv(std::string(name).c_str());
            return fromEnvironment ? std::string(fromEnvironment) : std::string(entry.buildValue);
        }
    }
    return {};
}

}  // namespace halden::platform
