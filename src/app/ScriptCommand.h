// One command of an automation script, as read from its line.
#pragma once

#include <string>
#include <vector>

namespace halden {

enum class ScriptVerb {
    Wait,
    Frames,
    Tap,
    Back,
    Type,
    Drag,
    Pinch,
    Push,
    Location,
    LocationOff,
    Grant,
    Deny,
    Screenshot,
    Dump,
    Stats,
    Monkey,
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Wait;
    int line = 0;
    std::string target;           // tap, type, monkey (its screen)
    std::string text;             // typed text, push JSON, permission, file
    std::vector<double> numbers;  // wait, frames, drag, pinch, location, monkey

    bool operator==(const ScriptCommand&) const = default;
};

}  // namespace halden
