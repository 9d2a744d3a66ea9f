// Reads the theme file (assets/theme.json) into the theme and the skin: the
// sprite table first, then the tables, colours and sizes that name its
// sprites. A sprite that does not load, a kind or sprite name that does not
// exist, an empty lookup table or an odd `repeatTimes` stops the reading with
// an error that names the culprit.
#pragma once

#include <filesystem>

#include "shell/AppImageAndColors.h"
#include "shell/UIData.h"

namespace halden {

class ThemeFile {
  public:
    // Picture paths are relative to the file's folder; glyph pictures are
    // written into `glyphFolder`.
    static void Read(const std::filesystem::path& file, const std::filesystem::path& glyphFolder,
                     AppImageAndColors& theme, UIData& skin);
    // The app's own theme, assets/theme.json, its glyph pictures in the
    // temporary cache folder.
    static void ReadAtStart(AppImageAndColors& theme, UIData& skin);
};

}  // namespace halden
