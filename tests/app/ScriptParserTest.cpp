// Reading automation scripts: every command of the table, comments, and
// refusals that name the line.
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptError.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Checks script reading from single lines up to whole files. Accepted lines are compared with
// commands built by hand, while refused ones must throw a ScriptError whose text gives the place
// and the reason. The later tests cover how unprintable bytes appear in such messages and which
// files are turned down before any line is parsed.
ScriptCommand Command(ScriptVerb verb, std::string target, std::string text,
                      std::vector<double> numbers) {
    // The line number is not set here, since these commands are compared with lines parsed on
    // their own; the numbering has its own test.
    ScriptCommand command;
    command.verb = verb;
    command.target = std::move(target);
    command.text = std::move(text);
    command.numbers = std::move(numbers);
    return command;
}

TEST(ScriptParserTest, ReadsEveryCommand) {
    using enum ScriptVerb;
    // A "#" ends the wait line as a comment, yet "tap text:" keeps "#now" because a label may
    // contain it. Typed text keeps its double space, and a screenshot's file name may hold a
    // space. The largest seed, 9007199254740992, is 2 to the power 53: numbers are stored as
    // double, which holds every whole number up to there exactly.
    const std::vector<std::pair<std::string, ScriptCommand>> cases = {
        {"wait 2.5", Command(Wait, "", "", {2.5})},
        {"  wait 0  # settle", Command(Wait, "", "", {0})},
        {"frames 3", Command(Frames, "", "", {3})},
        {"tap MenuManager/EmergencyMenu/Footer/ContactButton",
         Command(Tap, "MenuManager/EmergencyMenu/Footer/ContactButton", "", {})},
        {"tap name:ContactButton", Command(Tap, "name:ContactButton", "", {})},
        {"tap text:Call 112 #now", Command(Tap, "text:Call 112 #now", "", {})},
        {"back", Command(Back, "", "", {})},
        {"type name:NameField Ana  Sousa", Command(Type, "name:NameField", "Ana  Sousa", {})},
        {"drag 540 1500 540 300 0.4", Command(Drag, "", "", {540, 1500, 540, 300, 0.4})},
        {"pinch 540 960 100 400 0.5", Command(Pinch, "", "", {540, 960, 100, 400, 0.5})},
        {R"(push {"data":{"Meteorologia":"1"},"opened":true})",
         Command(Push, "", R"({"data":{"Meteorologia":"1"},"opened":true})", {})},
        {"location 32.65 -16.91", Command(Location, "", "", {32.65, -16.91})},
        {"location off", Command(LocationOff, "", "", {})},
        {"grant android.permission.ACCESS_FINE_LOCATION",
         Command(Grant, "", "android.permission.ACCESS_FINE_LOCATION", {})},
        {"deny android.permission.ACCESS_FINE_LOCATION",
         Command(Deny, "", "android.permission.ACCESS_FINE_LOCATION", {})},
        {"screenshot out/first screen.png", Command(Screenshot, "", "out/first screen.png", {})},
        {"dump", Command(Dump, "", "", {})},
        {"dump ui.json", Command(Dump, "", "ui.json", {})},
        {"stats", Command(Stats, "", "", {})},
        {"monkey 10000 7", Command(Monkey, "", "", {10000, 7})},
        {"monkey 50 9007199254740992 OccasionTab",
         Command(Monkey, "OccasionTab", "", {50, 9007199254740992.0})},
    };
    for (const auto& [line, expected] : cases) {
        // A refusal throws. Catching it here turns it into a failure that names the line, and the
        // remaining cases still run.
        EXPECT_NO_THROW({ EXPECT_EQ(ScriptParser::ParseLine(line), expected) << line; }) << line;
    }
}

TEST(ScriptParserTest, SkipsCommentsAndBlankLinesAndNumbersTheRest) {
    const auto commands = ScriptParser::Parse("# start-up\n\nwait 1\r\n   # again\nback\n", "t");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].verb, ScriptVerb::Wait);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].verb, ScriptVerb::Back);
    EXPECT_EQ(commands[1].line, 5);
}

TEST(ScriptParserTest, RefusesLinesThatAreNotCommandsNamingTheLine) {
    // Reasons are parts of the message, so some leave out the place, which the loop checks for
    // every case. The limits fit together: 86400 seconds at 60 frames each make the 5184000 frames
    // allowed. Upper limits matter because a double such as 1e300 fits no integer type. The last
    // case is "tap " plus 65536 letters, 65540 bytes in all and thus over the line limit.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump 3", "tour.txt:2: unknown command 'jump'"},
        {"wait", "tour.txt:2: wait takes 1 number (usage: wait SECONDS)"},
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "the time must not be negative"},
        {"wait inf", "'inf' is not a number"},
        {"frames 2.5", "the count must be whole"},
        {"frames 1 2", "frames takes 1 number"},
        {"tap", "a target is missing"},
        {"tap name:", "a target is missing"},
        {"type name:Field", "the text to type is missing"},
        {"back now", "back takes no argument"},
        {"drag 1 2 3 4", "drag takes 5 numbers"},
        {"pinch 540 960 0 400 1", "the distances must be at least 1"},
        {"push", "an argument is missing"},
        {"location 32.6", "location takes 2 numbers"},
        {"location 95 0", "the latitude must lie in -90..90"},
        {"grant", "grant takes one name"},
        {"screenshot", "an argument is missing"},
        // Numbers that would overflow what they become.
        {"wait 1e300", "the time must not exceed 86400"},
        {"frames 9.3e18", "the count must not exceed 5184000"},
        {"drag 1e300 0 0 0 1", "a coordinate or distance must not exceed 1000000"},
        {"drag 0 0 1 1 1e300", "the time must not exceed 86400"},
        {"pinch 0 0 1 1e300 1", "a coordinate or distance must not exceed"},
        {"grant NoSuchPermission", "unknown permission 'NoSuchPermission' (known: android."},
        {"deny android.permission.FLY", "unknown permission"},
        {"stats now", "stats takes no argument"},
        {"monkey 10", "monkey takes a count, a seed and maybe a screen"},
        {"monkey 10 1 OccasionTab more", "monkey takes a count"},
        {"monkey 0 1", "the count is too small"},
        {"monkey 2.5 1", "the count must be whole"},
        {"monkey 1e9 1", "the count must not exceed 100000000"},
        {"monkey 10 -1", "the seed is too small"},
        {"monkey 10 0.5", "the seed must be whole"},
        {"monkey 10 1e17", "the seed must not exceed 9007199254740992"},
        // Bytes of a binary file are shown escaped.
        {"\x01\x1b[2J\xff", "unknown command '\\x01\\x1B[2J\\xFF'"},
        {"wait 1\x07", "'1\\x07' is not a number"},
        {"tap " + std::string(ScriptParser::kMaxLineBytes, 'a'),
         "the line is longer than 65536 bytes"},
    };
    for (const auto& [line, reason] : cases) {
        try {
            ScriptParser::Parse("wait 1\n" + line + "\n", "tour.txt");
            // Reached only when nothing was thrown. It records a failure without leaving the loop.
            ADD_FAILURE() << "accepted " << line;
        } catch (const ScriptError& error) {
            const std::string text = error.what();
            EXPECT_TRUE(text.starts_with("tour.txt:2: ")) << text;
            EXPECT_NE(text.find(reason), std::string::npos) << line << ": " << text;
        }
    }
}

TEST(ScriptParserTest, ValidUtf8IsShownAsWrittenAndEverythingElseEscaped) {
    // A tab is valid UTF-8 but a control character, so it is escaped like the malformed bytes.
    // Each bad byte is escaped on its own, while the complete four-byte sequence at the end passes
    // unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Definições", "Definições"},
        {"tab\there", "tab\\x09here"},
        {"\xC3", "\\xC3"},                    // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},           // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"\xF0\x9F\x9A\xA8", "\xF0\x9F\x9A\xA8"},
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(ScriptError::Shown(bytes), shown);
    }
}

TEST(ScriptParserTest, AFileThatCannotBeAScriptIsRefusedWithTheReason) {
    test::TemporaryFolder folder;
    // /dev/zero never ends and reports no useful size, so the limit of 16777216 bytes (16 x 1024 x
    // 1024) has to hold during reading; a check of the file size beforehand would let it through.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder.Path(), "it is a directory"},
        {folder / "absent.txt", "No such file or directory"},
        {"/dev/zero", "is larger than 16777216 bytes"},
    };
    for (const auto& [file, reason] : cases) {
        try {
            ScriptParser::Read(file);
            ADD_FAILURE() << "read " << file;
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(folder / "ok.txt") << "wait 1\n";
    EXPECT_EQ(ScriptParser::Read(folder / "ok.txt"), "wait 1\n");
}

}  // namespace
}  // namespace halden
