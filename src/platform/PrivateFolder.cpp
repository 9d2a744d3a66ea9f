// Folders that only their owner may enter.
#include "platform/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/Log.h"

namespace halden::platform {

namespace fs = std::filesystem;

namespace {

void WarnIfOthersCanWrite(const fs::path& folder) {
    std::error_code error;
    const fs::perms mode = fs::status(folder, error).permissions();
    if (!error && (mode & (fs::perms::group_write | fs::perms::others_write)) != fs::perms::none) {
        engine::Log::Warning("Others can write to the folder " + folder.string() +
                             "; the app's files there are still readable by their owner alone");
    }
}

}  // namespace

bool PrivateFolder::Make(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        WarnIfOthersCanWrite(folder);
        return true;
    }
    // Made with mkdir's own mode, so no folder is open to others even for a
    // moment.
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (!fs::is_directory(made, error) && ::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            engine::Log::Warning("Cannot make the folder " + made.string() + ": " +
                                 std::strerror(errno));
            return false;
        }
    }
    return true;
}

}  // namespace halden::platform
