// Build settings, each overridable at run time by an environment variable of
// the same name (HALDEN_WEB_HOST, HALDEN_ACCESS_SEGMENT, HALDEN_MAPS_API_KEY,
// HALDEN_MAPS_WEB_BASE, HALDEN_MAPS_SITE_BASE, HALDEN_MAPS_APP_URL,
// HALDEN_TILE_URL, HALDEN_TILE_URL_SATELLITE, HALDEN_TILE_ATTRIBUTION,
// HALDEN_MAP_PACK, HALDEN_PHARMACIES_URL, HALDEN_MAKER_URL, HALDEN_STORE_URL,
// HALDEN_PACKAGE_ID).
#pragma once

#include <string>
#include <string_view>

namespace halden::platform {

class Settings {
  public:
    // The environment's value when set, else the build's; empty for an
    // unknown name. Secrets (the maps key) are returned, never logged.
    static std::string Get(std::string_view name);
};

}  // namespace halden::platform
