// Where the app's read-only assets (translations, theme, artwork, sample
// content) are found: the source tree's assets/ folder of this build, or the
// folder named by the environment variable HALDEN_ASSETS_DIR.
#pragma once

#include <filesystem>
#include <string_view>

namespace halden::platform {

class Assets {
  public:
    static std::filesystem::path Folder();
    static std::filesystem::path Path(std::string_view relative);  // e.g. "theme.json"
};

}  // namespace halden::platform
