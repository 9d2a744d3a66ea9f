// Makes a folder (and its parents) that only its owner may enter, mode 0700,
// tightening one that already exists.
#pragma once

#include <filesystem>

namespace halden::platform {

class PrivateFolder {
  public:
    // False, after a warning in the log, when it cannot be made private.
    static bool Make(const std::filesystem::path& folder);
};

}  // namespace halden::platform
