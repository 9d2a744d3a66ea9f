// Fuzz target of the automation script reader: any bytes either read as
// commands whose numbers the driver can run (within the script limits,
// frame counts whole) or are refused with an error text that holds no
// control character.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ScriptError.h"
#include "app/ScriptParser.h"

using namespace halden;

namespace {

bool WithinLimits(const ScriptCommand& command) {
    for (const double number : command.numbers) {
        if (!std::isfinite(number) || std::abs(number) > ScriptParser::kMaxFrames) {
            return false;
        }
    }
    switch (command.verb) {
        case ScriptVerb::Wait:
            return command.numbers[0] >= 0 && command.numbers[0] <= ScriptParser::kMaxSeconds;
        case ScriptVerb::Frames:
            return command.numbers[0] >= 0 && command.numbers[0] == std::floor(command.numbers[0]);
        default:
            return true;
    }
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    try {
        for (const ScriptCommand& command : ScriptParser::Parse(script, "fuzz")) {
            if (!WithinLimits(command)) {
                std::abort();
            }
        }
    } catch (const ScriptError& error) {
        if (HasControlCharacter(error.what())) {
            std::abort();
        }
    }
    return 0;
}
