/*
 * Turns the words of a command line into a CommandLine, or throws CommandLineError with a text
 * naming what was refused. Parse reads the tool from the first words, then walks the rest: a word
 * starting with "--" is looked up in one static table of rules, and the rule's function writes the
 * value into the CommandLine, while other words go to TakePositional. The tool has to be known
 * first, because both the rules and the positional words are checked against it. Size, location
 * and zoom values go through public parsers that can also be called on their own.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace halden {

namespace {

// The largest side still accepted; ParseSize also prints it in its error, so the check and the
// message change together.
constexpr int kMaxWindowSide = 16384;

// One option: the tools that take it, whether a value follows, and where
// the value goes.
struct OptionRule {
    std::string_view name;
    // An initializer_list only points at its elements, so a rule is usable only while the table it
    // was written in lives; Rules keeps that table static.
    std::initializer_list<Subcommand> commands;
    bool takesValue;
    void (*apply)(CommandLine&, const std::string&);
};

// True only if the whole text is one number: "12px" stops at the p and fails, and so do an empty
// text, a leading space or plus sign, and a number too large for the type. The value may already
// be overwritten on failure ("12px" leaves 12), so callers must look at the result first. For a
// double, "inf" and "nan" do read, which is why those callers test for finite numbers.
template <class Number>
bool ReadWhole(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && !text.empty();
}

const std::initializer_list<OptionRule>& Rules() {
    using enum Subcommand;
    // Built on the first call and kept for the rest of the run, so the references FindRule hands
    // out stay valid.
    static const std::initializer_list<OptionRule> rules = {
        {"--data-dir",
         {Run, StateShow},
         true,
         [](CommandLine& c, const std::string& v) { c.dataDir = v; }},
        {"--content-url",
         {Run},
         true,
         [](CommandLine& c, const std::string& v) {
             // Only the prefix is checked, in lower case; the rest of the address is taken as it
             // is.
             if (!v.starts_with("http://") && !v.starts_with("https://")) {
                 throw CommandLineError(
                     "--content-url wants an http:// or https:// address, not '" + v + "'");
             }
             c.contentUrl = v;
         }},
        {"--location",
         {Run},
         true,
         [](CommandLine& c, const std::string& v) { c.location = CommandLine::ParseLocation(v); }},
        {"--size",
         {Run},
         true,
         [](CommandLine& c, const std::string& v) { c.size = CommandLine::ParseSize(v); }},
        {"--android", {Run}, false, [](CommandLine& c, const std::string&) { c.android = true; }},
        {"--headless", {Run}, false, [](CommandLine& c, const std::string&) { c.headless = true; }},
        {"--debug-popups",
         {Run},
         false,
         [](CommandLine& c, const std::string&) { c.debugPopups = true; }},
        // A script can only drive the player without a window.
        {"--script",
         {Run},
         true,
         [](CommandLine& c, const std::string& v) {
             c.script = v;
             c.headless = true;
         }},
        {"--stats", {Run}, false, [](CommandLine& c, const std::string&) { c.stats = true; }},
        {"--draw", {Run}, false, [](CommandLine& c, const std::string&) { c.draw = true; }},
        {"--trace-frames-over",
         {Run},
         true,
         [](CommandLine& c, const std::string& v) {
             double milliseconds = -1;
             // NaN is not below 0, so without the finite test "nan" would pass as a threshold.
             if (!ReadWhole(v, milliseconds) || !std::isfinite(milliseconds) || milliseconds < 0) {
                 throw CommandLineError(
                     "--trace-frames-over wants milliseconds, a number of at least 0, not '" + v +
                     "'");
             }
             c.traceFramesOver = milliseconds;
         }},
        {"--port",
         {Serve},
         true,
         [](CommandLine& c, const std::string& v) {
             int port = -1;
             const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), port);
             // An int holds more than a port can, so 70000 reads well and is refused by the range;
             // 99999999999 overflows and is refused through the error code. Port 0 is accepted.
             if (error != std::errc{} || end != v.data() + v.size() || port < 0 || port > 65535) {
                 throw CommandLineError("--port wants a number from 0 to 65535, not '" + v + "'");
             }
             c.port = port;
         }},
        {"--flap",
         {Serve},
         true,
         [](CommandLine& c, const std::string& v) {
             // Being unsigned, the seed takes no minus sign: "-1" is refused rather than wrapped.
             // Seed 0 is valid and differs from no seed, since flapSeed is optional.
             std::uint64_t seed = 0;
             if (!ReadWhole(v, seed)) {
                 throw CommandLineError("--flap wants a whole number as its seed, not '" + v + "'");
             }
             c.flapSeed = seed;
         }},
        {"--content", {Serve}, true, [](CommandLine& c, const std::string& v) { c.content = v; }},
        {"--fixed-dates",
         {Serve},
         false,
         [](CommandLine& c, const std::string&) { c.fixedDates = true; }},
        {"--large", {Serve}, false, [](CommandLine& c, const std::string&) { c.large = true; }},
        {"--zoom",
         {MapPack},
         true,
         [](CommandLine& c, const std::string& v) { c.packZooms = CommandLine::ParseZooms(v); }},
        {"--json",
         {ContentCheck},
         false,
         [](CommandLine& c, const std::string&) { c.json = true; }},
    };
    return rules;
}

const char* CommandName(Subcommand command) {
    switch (command) {
        case Subcommand::Run:
            return "run";
        case Subcommand::Serve:
            return "serve";
        case Subcommand::ContentCheck:
            return "content check";
        case Subcommand::StateShow:
            return "state show";
        case Subcommand::MapPack:
            return "map pack";
        case Subcommand::Help:
            return "help";
    }
    return "run";
}

// The tool named by the first words; `used` tells how many words it took.
Subcommand ReadSubcommand(const std::vector<std::string>& args, size_t& used) {
    used = 1;
    const std::string& first = args[0];
    const std::string second = args.size() > 1 ? args[1] : "";
    // Asked before the dash test below, which would otherwise take "--help" and "-h" for a run
    // without its name.
    if (first == "--help" || first == "-h" || first == "help") {
        return Subcommand::Help;
    }
    if (first.starts_with("-")) {
        // No word is used up, so Parse reads this one again as an option: "--size 400x800" means
        // "run --size 400x800".
        used = 0;
        return Subcommand::Run;
    }
    if (first == "run") {
        return Subcommand::Run;
    }
    if (first == "serve") {
        return Subcommand::Serve;
    }
    // Set before the second word is known to exist; that is harmless, because every path from here
    // either matched two words or throws.
    used = 2;
    if (first == "content" && second == "check") {
        return Subcommand::ContentCheck;
    }
    if (first == "state" && second == "show") {
        return Subcommand::StateShow;
    }
    if (first == "map" && second == "pack") {
        return Subcommand::MapPack;
    }
    if (first == "content" || first == "state" || first == "map") {
        const char* meant = first == "content" ? " check" : first == "state" ? " show" : " pack";
        throw CommandLineError("unknown command '" + first + (second.empty() ? "" : " " + second) +
                               "' (did you mean '" + first + meant + "'?)");
    }
    throw CommandLineError("unknown command '" + first + "'");
}

// The first rule with the name decides, so an option shared by several tools needs one rule
// listing them all; a second rule of the same name would not be reached. The two errors tell a
// misplaced option from an unknown one.
const OptionRule& FindRule(std::string_view name, Subcommand command) {
    for (const OptionRule& rule : Rules()) {
        if (rule.name != name) {
            continue;
        }
        for (Subcommand accepted : rule.commands) {
            if (accepted == command) {
                return rule;
            }
        }
        throw CommandLineError(std::string(name) + " is not an option of '" + CommandName(command) +
                               "'");
    }
    throw CommandLineError("unknown option '" + std::string(name) + "'");
}

void TakePositional(CommandLine& line, const std::string& word) {
    // Once packFile is filled, a second word falls through to the throw below, as map pack is not
    // content check.
    if (line.command == Subcommand::MapPack && line.packFile.empty()) {
        line.packFile = word;
        return;
    }
    if (line.command != Subcommand::ContentCheck || !line.source.empty()) {
        throw CommandLineError("unexpected argument '" + word + "'");
    }
    line.source = word;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine line;
    // No words at all give the defaults, a plain run; ReadSubcommand relies on this return, since
    // it reads args[0] unasked.
    if (args.empty()) {
        return line;
    }
    size_t index = 0;
    line.command = ReadSubcommand(args, index);
    for (; index < args.size(); ++index) {
        const std::string& word = args[index];
        if (!word.starts_with("--")) {
            TakePositional(line, word);
            continue;
        }
        // Only the first '=' splits, so an address with '=' in its query stays whole. Without one,
        // substr up to npos gives the full word as the name.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionRule& rule = FindRule(name, line.command);
        std::string value;
        if (equals != std::string::npos) {
            if (!rule.takesValue) {
                throw CommandLineError(name + " takes no value");
            }
            value = word.substr(equals + 1);
        } else if (rule.takesValue) {
            if (index + 1 >= args.size()) {
                throw CommandLineError(name + " needs a value");
            }
            // The next word is taken whatever it starts with, which lets "--location -16.5,20"
            // work. Advancing index here keeps the loop from reading the value again as a word of
            // its own.
            value = args[++index];
        }
        rule.apply(line, value);
    }
    // Asked only after the loop, because the positional word may follow the options.
    if (line.command == Subcommand::ContentCheck && line.source.empty()) {
        throw CommandLineError("content check needs a SOURCE: an http(s) address or a file");
    }
    if (line.command == Subcommand::MapPack && line.packFile.empty()) {
        throw CommandLineError("map pack needs the OUT.mbtiles file to write");
    }
    return line;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    // Skips the program name, unless argc is 0 and there is none to skip.
    return Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

WindowSize CommandLine::ParseSize(const std::string& text) {
    const size_t cross = text.find_first_of("xX");
    WindowSize size;
    // The npos test comes first because npos + 1 wraps to 0. "432x768" splits at 3 into 432 and
    // 768; "432x768x2" fails, as its second half is not one number.
    const bool read = cross != std::string::npos &&
                      ReadWhole(std::string_view(text).substr(0, cross), size.width) &&
                      ReadWhole(std::string_view(text).substr(cross + 1), size.height);
    // A WindowSize starts at a valid 432x768, so the range alone would let an unread text through;
    // the read flag must be tested too.
    if (!read || size.width < 1 || size.height < 1 || size.width > kMaxWindowSide ||
        size.height > kMaxWindowSide) {
        throw CommandLineError("--size wants WIDTHxHEIGHT in pixels (1 to " +
                               std::to_string(kMaxWindowSide) + " each), e.g. 432x768, not '" +
                               text + "'");
    }
    return size;
}

GeoPosition CommandLine::ParseLocation(const std::string& text) {
    const size_t comma = text.find(',');
    GeoPosition position;
    const bool read = comma != std::string::npos &&
                      ReadWhole(std::string_view(text).substr(0, comma), position.latitude) &&
                      ReadWhole(std::string_view(text).substr(comma + 1), position.longitude);
    // Comparisons with NaN are false, so the range tests alone would accept "nan,nan". Both limits
    // themselves, 90 and 180, are allowed.
    if (!read || !std::isfinite(position.latitude) || !std::isfinite(position.longitude) ||
        std::abs(position.latitude) > 90 || std::abs(position.longitude) > 180) {
        throw CommandLineError(
            "--location wants LATITUDE,LONGITUDE in degrees (-90..90, -180..180), e.g. "
            "32.65,-16.91, not '" +
            text + "'");
    }
    return position;
}

std::pair<int, int> CommandLine::ParseZooms(const std::string& text) {
    const size_t dash = text.find('-');
    std::pair<int, int> zooms{-1, -1};
    const bool read = dash != std::string::npos &&
                      ReadWhole(std::string_view(text).substr(0, dash), zooms.first) &&
                      ReadWhole(std::string_view(text).substr(dash + 1), zooms.second);
    // Testing the lower end against 0, the upper against the maximum and their order bounds both
    // numbers. "12-12" is a valid single level; "-1-5" fails, because its first dash leaves
    // nothing before it.
    if (!read || zooms.first < 0 || zooms.second > kMaxPackZoom || zooms.first > zooms.second) {
        throw CommandLineError("--zoom wants MIN-MAX, whole levels from 0 to " +
                               std::to_string(kMaxPackZoom) + ", e.g. 9-15, not '" + text + "'");
    }
    return zooms;
}

// Written by hand, not made from Rules, so a new option has to be added in both places.
std::string CommandLine::Usage() {
    return "usage:\n"
           "  halden run [--data-dir DIR] [--content-url URL] [--location LAT,LON]\n"
           "             [--size WxH] [--android] [--headless [--stats] [--draw]\n"
           "             [--trace-frames-over MS]] [--script FILE] [--debug-popups]\n"
           "  halden serve [--port N] [--content FILE] [--fixed-dates] [--flap SEED]\n"
           "               [--large]\n"
           "  halden content check URL-or-FILE [--json]\n"
           "  halden state show [--data-dir DIR]\n"
           "  halden map pack OUT.mbtiles [--zoom MIN-MAX]\n";
}

}  // namespace halden
