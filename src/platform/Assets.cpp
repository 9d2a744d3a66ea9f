// The assets folder of this build, or the one the environment names.
#include "platform/Assets.h"

#include <cstdlib>

namespace halden::platform {

std::filesystem::path Assets::Folder() {
    if (const char* fromEnvironment = std::getenv("HALDEN_ASSETS_DIR")) {
        return fromEnvironment;
    }
    return HALDEN_DEFAULT_ASSETS_DIR;
}

std::filesystem::path Assets::Path(std::string_view relative) {
    return Folder() / relative;
}

}  // namespace halden::platform
