// Reads an automation script: one command a line, blank lines and lines
// starting with '#' ignored. A line that does not read as a command fails
// the whole script before anything runs, with a text naming the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace halden {

class ScriptParser {
  public:
    // `source` names the script in error texts ("tour.txt:4: …"). Throws
    // ScriptError.
    static std::vector<ScriptCommand> Parse(std::string_view script, const std::string& source);
    static ScriptCommand ParseLine(std::string_view line);
};

}  // namespace halden
