// Makes a folder (and its missing parents) that only its owner may enter,
// mode 0700. A folder that exists already is someone's choice and is left
// as it is; a warning says when others may write to it.
#pragma once

#include <filesystem>

namespace halden::platform {

class PrivateFolder {
  public:
    // False, after a warning in the log, when it cannot be made.
    static bool Make(const std::filesystem::path& folder);
};

}  // namespace halden::platform
