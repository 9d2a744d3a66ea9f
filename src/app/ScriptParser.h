// Reads an automation script: one command a line, blank lines and lines
// starting with '#' ignored, permissions by their Android names. A line that does not read as a
// command fails the whole script before anything runs, with a text naming the line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace halden {

class ScriptParser {
  public:
    // What a script may hold: larger files, longer lines and numbers out of
    // these ranges are refused before anything runs.
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;
    static constexpr size_t kMaxLineBytes = size_t{64} << 10;
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr double kMaxFrames = kMaxSeconds * 60;
    static constexpr double kMaxCoordinate = 1e6;
    static constexpr double kMaxMonkeyEvents = 1e8;
    // The Android permissions the app asks for.
    static constexpr std::string_view kPermissions[] = {
        "android.permission.ACCESS_FINE_LOCATION",
        "android.permission.READ_EXTERNAL_STORAGE",
        "android.permission.CAMERA",
        "android.permission.WRITE_EXTERNAL_STORAGE",
    };
    // Seeds are read as numbers, which hold every whole number up to 2^53.
    static constexpr double kMaxSeed = 9007199254740992.0;

    // The script file's text; throws ScriptError naming the file and why
    // it cannot be read (a directory, too large, the system's reason).
    static std::string Read(const std::filesystem::path& file);
    // `source` names the script in error texts ("tour.txt:4: …"). Throws
    // ScriptError.
    static std::vector<ScriptCommand> Parse(std::string_view script, const std::string& source);
    static ScriptCommand ParseLine(std::string_view line);
};

}  // namespace halden
