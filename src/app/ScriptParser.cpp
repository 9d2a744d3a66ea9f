/*
 * Reads automation scripts into commands and refuses whatever the driver could not carry out.
 * Parse splits the text into lines and hands each one that is neither blank nor a comment to
 * ParseLine, which finds the verb in kRules and calls that rule's reader on the rest of the line.
 * The readers check count, range and form, because the driver uses the numbers without checking
 * them again. A refusal is a ScriptError carrying the verb's usage, and Parse puts the source and
 * line in front.
 */
#include "app/ScriptParser.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/ScriptError.h"

namespace halden {

namespace {

// The carriage return counts as a blank, so scripts with CRLF line ends read the same as others.
constexpr std::string_view kBlanks = " \t\r";

// Returns a view into the given text, not a copy, so the text must outlive it. Empty or all-blank
// text gives an empty view.
std::string_view Trim(std::string_view text) {
    const size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Words up to a trailing comment; for commands whose arguments are numbers
// or names, where a '#' cannot be meant literally.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string_view::npos) {
        // The last word has no blank after it; the minimum turns npos into the end of the text.
        const size_t end = std::min(text.find_first_of(kBlanks, at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // Only a '#' at the start of a word begins a comment: "10 # note" gives one word, while
        // "10#note" stays a single word and then fails as a number.
        if (word.starts_with('#')) {
            break;
        }
        words.push_back(word);
        at = end;
    }
    return words;
}

// Ties a verb to its usage text and to the reader of its arguments. The reader gets its own rule
// back, so verbs can share one and still be named correctly in errors.
struct VerbRule {
    std::string_view name;
    ScriptVerb verb;
    std::string_view usage;
    void (*read)(std::string_view rest, ScriptCommand& command, const VerbRule& rule);
};

[[noreturn]] void Refuse(const VerbRule& rule, const std::string& why) {
    throw ScriptError(why + " (usage: " + std::string(rule.usage) + ")");
}

double ReadNumber(std::string_view word, const VerbRule& rule) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "5x" is refused. The check for finite values is needed
    // because from_chars accepts "inf" and "nan", and a NaN would pass the range checks below, as
    // its comparisons are false.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        Refuse(rule, "'" + ScriptError::Shown(word) + "' is not a number");
    }
    return value;
}

std::vector<double> ReadNumbers(std::string_view rest, size_t count, const VerbRule& rule) {
    const std::vector<std::string_view> words = Words(rest);
    // Both missing and surplus numbers are refused, so callers may index up to count - 1.
    if (words.size() != count) {
        Refuse(rule, std::string(rule.name) + " takes " + std::to_string(count) + " number" +
                         (count == 1 ? "" : "s"));
    }
    std::vector<double> numbers;
    for (std::string_view word : words) {
        numbers.push_back(ReadNumber(word, rule));
    }
    return numbers;
}

void RequireAtLeast(double value, double least, const char* complaint, const VerbRule& rule) {
    if (value < least) {
        Refuse(rule, complaint);
    }
}

// Larger numbers would overflow the frame counts and positions they become.
void RequireAtMost(double value, double most, const char* what, const VerbRule& rule) {
    // Compares the magnitude, so the limit holds on both sides of zero. Values that must not be
    // negative need RequireAtLeast as well.
    if (std::abs(value) > most) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.0f", most);
        Refuse(rule, std::string(what) + " must not exceed " + limit);
    }
}

void RequireCoordinates(const std::vector<double>& numbers, size_t count, const VerbRule& rule) {
    // Checks the first count numbers only; drag and pinch pass 4 because their fifth number is a
    // time with its own limit.
    for (size_t i = 0; i < count; ++i) {
        RequireAtMost(numbers[i], ScriptParser::kMaxCoordinate, "a coordinate or distance", rule);
    }
}

// A target as written: a node path, name:NAME or text:LABEL.
std::string ReadTarget(std::string_view word, const VerbRule& rule) {
    // A bare prefix is refused like an empty target, since it names nothing to look for.
    if (word.empty() || word == "name:" || word == "text:") {
        Refuse(rule, "a target is missing");
    }
    return std::string(word);
}

void ReadNothing(std::string_view rest, ScriptCommand&, const VerbRule& rule) {
    if (!Words(rest).empty()) {
        Refuse(rule, std::string(rule.name) + " takes no argument");
    }
}

void RequireSeconds(double seconds, const VerbRule& rule) {
    // Zero is allowed: it gives a wait of no frames, or a gesture that goes straight from press to
    // release.
    RequireAtLeast(seconds, 0, "the time must not be negative", rule);
    RequireAtMost(seconds, ScriptParser::kMaxSeconds, "the time", rule);
}

void ReadSeconds(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    command.numbers = ReadNumbers(rest, 1, rule);
    RequireSeconds(command.numbers[0], rule);
}

void RequireWhole(double value, double least, double most, const char* what, const VerbRule& rule) {
    // The temporary string lives until the call returns, so passing its c_str is sound. The range
    // is checked before wholeness, so 0.5 with a least value of 1 is reported as too small.
    RequireAtLeast(value, least, (std::string(what) + " is too small").c_str(), rule);
    RequireAtMost(value, most, what, rule);
    if (value != std::floor(value)) {
        Refuse(rule, std::string(what) + " must be whole");
    }
}

void ReadFrameCount(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    command.numbers = ReadNumbers(rest, 1, rule);
    // RequireWhole would refuse -1 too, but only as "too small"; checking first gives the clearer
    // message.
    RequireAtLeast(command.numbers[0], 0, "the count must not be negative", rule);
    RequireWhole(command.numbers[0], 0, ScriptParser::kMaxFrames, "the count", rule);
}

// N SEED and, optionally, the footer tab of the screen to keep to.
void ReadMonkey(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    const std::vector<std::string_view> words = Words(rest);
    if (words.size() != 2 && words.size() != 3) {
        Refuse(rule, "monkey takes a count, a seed and maybe a screen");
    }
    for (size_t i = 0; i < 2; ++i) {
        command.numbers.push_back(ReadNumber(words[i], rule));
    }
    // The order is fixed by the script syntax and relied on by the driver: numbers[0] is the
    // count, numbers[1] the seed. The seed may be 0, the count may not.
    RequireWhole(command.numbers[0], 1, ScriptParser::kMaxMonkeyEvents, "the count", rule);
    RequireWhole(command.numbers[1], 0, ScriptParser::kMaxSeed, "the seed", rule);
    if (words.size() == 3) {
        command.target = std::string(words[2]);
    }
}

// The whole rest of the line, so a label may hold spaces and '#'.
void ReadTapTarget(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    command.target = ReadTarget(Trim(rest), rule);
}

// The target is one word; the text is the rest of the line as written.
void ReadTyping(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    rest = Trim(rest);
    const size_t blank = rest.find_first_of(kBlanks);
    if (blank == std::string_view::npos) {
        Refuse(rule, "the text to type is missing");
    }
    command.target = ReadTarget(rest.substr(0, blank), rule);
    // Only one blank separates target and text, so further blanks in front belong to the text:
    // "name:Town  Rome" types " Rome". Blanks at the end of the line are already trimmed away.
    command.text = std::string(rest.substr(blank + 1));
}

void ReadDrag(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    command.numbers = ReadNumbers(rest, 5, rule);
    RequireCoordinates(command.numbers, 4, rule);
    RequireSeconds(command.numbers[4], rule);
}

void ReadPinch(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    command.numbers = ReadNumbers(rest, 5, rule);
    // Both distances need the lower bound; the coordinate check after it caps them from above
    // together with the centre.
    RequireAtLeast(command.numbers[2], 1, "the distances must be at least 1", rule);
    RequireAtLeast(command.numbers[3], 1, "the distances must be at least 1", rule);
    RequireCoordinates(command.numbers, 4, rule);
    RequireSeconds(command.numbers[4], rule);
}

void ReadRest(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    // The rest is taken whole, so JSON and file names may contain spaces. A '#' does not start a
    // comment here.
    command.text = std::string(Trim(rest));
    if (command.text.empty()) {
        Refuse(rule, "an argument is missing");
    }
}

void ReadLocation(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    const std::vector<std::string_view> words = Words(rest);
    // One rule serves two commands. ParseLine has already set the verb to Location, so it is
    // replaced here, and the numbers stay empty.
    if (words.size() == 1 && words[0] == "off") {
        command.verb = ScriptVerb::LocationOff;
        return;
    }
    command.numbers = ReadNumbers(rest, 2, rule);
    // The limits themselves are valid, so "90 180" is accepted and "90.5 0" is refused.
    if (std::abs(command.numbers[0]) > 90 || std::abs(command.numbers[1]) > 180) {
        Refuse(rule, "the latitude must lie in -90..90 and the longitude in -180..180");
    }
}

void ReadName(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    const std::vector<std::string_view> words = Words(rest);
    if (words.size() != 1) {
        Refuse(rule, std::string(rule.name) + " takes one name");
    }
    command.text = std::string(words[0]);
}

void ReadPermission(std::string_view rest, ScriptCommand& command, const VerbRule& rule) {
    // Fills command.text first; the search below then compares that name exactly, including its
    // case.
    ReadName(rest, command, rule);
    const auto& permissions = ScriptParser::kPermissions;
    if (std::find(std::begin(permissions), std::end(permissions), command.text) ==
        std::end(permissions)) {
        std::string known;
        for (std::string_view permission : permissions) {
            known += (known.empty() ? "" : ", ") + std::string(permission);
        }
        Refuse(rule, "unknown permission '" + ScriptError::Shown(command.text) +
                         "' (known: " + known + ")");
    }
}

void ReadOptionalFile(std::string_view rest, ScriptCommand& command, const VerbRule&) {
    // An empty text is a valid result here: the driver then prints the dump instead of writing a
    // file.
    command.text = std::string(Trim(rest));
}

// Searched from top to bottom by exact name. A new verb needs a row here, a reader that checks all
// the arguments its command uses, and a case in the driver's Execute.
constexpr VerbRule kRules[] = {
    {"wait", ScriptVerb::Wait, "wait SECONDS", ReadSeconds},
    {"frames", ScriptVerb::Frames, "frames N", ReadFrameCount},
    {"tap", ScriptVerb::Tap, "tap TARGET", ReadTapTarget},
    {"back", ScriptVerb::Back, "back", ReadNothing},
    {"type", ScriptVerb::Type, "type TARGET TEXT", ReadTyping},
    {"drag", ScriptVerb::Drag, "drag X1 Y1 X2 Y2 SECONDS", ReadDrag},
    {"pinch", ScriptVerb::Pinch, "pinch X Y FROM_DIST TO_DIST SECONDS", ReadPinch},
    {"push", ScriptVerb::Push, "push JSON", ReadRest},
    {"location", ScriptVerb::Location, "location LAT LON | location off", ReadLocation},
    {"grant", ScriptVerb::Grant, "grant PERMISSION", ReadPermission},
    {"deny", ScriptVerb::Deny, "deny PERMISSION", ReadPermission},
    {"screenshot", ScriptVerb::Screenshot, "screenshot FILE", ReadRest},
    {"dump", ScriptVerb::Dump, "dump [FILE]", ReadOptionalFile},
    {"stats", ScriptVerb::Stats, "stats", ReadNothing},
    {"monkey", ScriptVerb::Monkey, "monkey N SEED [SCREEN]", ReadMonkey},
};

}  // namespace

ScriptCommand ScriptParser::ParseLine(std::string_view line) {
    line = Trim(line);
    // A verb without arguments has no blank after it; the minimum keeps the later substr within
    // the line and gives the reader an empty rest.
    const size_t blank = std::min(line.find_first_of(kBlanks), line.size());
    const std::string_view name = line.substr(0, blank);
    for (const VerbRule& rule : kRules) {
        if (rule.name == name) {
            ScriptCommand command;
            command.verb = rule.verb;
            // The verb is set before the reader runs, so that a reader may change it. The line
            // number stays 0 here; Parse fills it in.
            rule.read(line.substr(blank), command, rule);
            return command;
        }
    }
    throw ScriptError("unknown command '" + ScriptError::Shown(name) + "'");
}

std::string ScriptParser::Read(const std::filesystem::path& file) {
    const std::string name = "the script '" + ScriptError::Shown(file.string()) + "'";
    std::error_code status;
    // On some platforms a directory opens like a file and fails only when read, so it is refused
    // up front. The error_code overload does not throw for a missing file; the open below reports
    // that.
    if (std::filesystem::is_directory(file, status)) {
        throw ScriptError("cannot read " + name + ": it is a directory");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ScriptError("cannot read " + name + ": " + std::strerror(errno));
    }
    // Read in pieces against the cap: a device such as /dev/zero has no size.
    std::string text;
    char buffer[1 << 16];
    // The last piece is usually shorter than the buffer, which makes read fail although it
    // delivered bytes; gcount keeps those. The next round gets 0 bytes and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Tested after each piece, so the text can exceed the cap by at most one buffer before the
        // script is refused.
        if (text.size() > kMaxScriptBytes) {
            throw ScriptError(name + " is larger than " + std::to_string(kMaxScriptBytes) +
                              " bytes");
        }
    }
    // Tells a real read error from the ordinary end of the file, which also ends the loop.
    if (in.bad()) {
        throw ScriptError("cannot read " + name + ": " + std::strerror(errno));
    }
    return text;
}

std::vector<ScriptCommand> ScriptParser::Parse(std::string_view script, const std::string& source) {
    std::vector<ScriptCommand> commands;
    int number = 0;
    size_t at = 0;
    // The comparison includes the size, so an empty script still passes through once as one blank
    // line. At the last line end equals the size, and at moves past it, which ends the loop.
    while (at <= script.size()) {
        const size_t end = std::min(script.find('\n', at), script.size());
        const std::string_view line = Trim(script.substr(at, end - at));
        ++number;
        // Measures the line before trimming and before comments are skipped, so the limit applies
        // to those too.
        if (end - at > kMaxLineBytes) {
            throw ScriptError(source + ":" + std::to_string(number) + ": the line is longer than " +
                              std::to_string(kMaxLineBytes) + " bytes");
        }
        at = end + 1;
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        try {
            commands.push_back(ParseLine(line));
        } catch (const ScriptError& error) {
            throw ScriptError(source + ":" + std::to_string(number) + ": " + error.what());
        }
        // Blank and comment lines were counted as well, so the number matches what an editor
        // shows: a command after two comment lines gets 3.
        commands.back().line = number;
    }
    return commands;
}

}  // namespace halden
