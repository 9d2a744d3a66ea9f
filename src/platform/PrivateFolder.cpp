// Folders that only their owner may enter.
#include "platform/PrivateFolder.h"

#include <system_error>

#include "engine/Log.h"

namespace halden::platform {

namespace fs = std::filesystem;

bool PrivateFolder::Make(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) {
        engine::Log::Warning("Cannot prepare the folder " + folder.string() + ": " +
                             error.message());
    }
    return !error;
}

}  // namespace halden::platform
