// Reading automation scripts: every command of the table, comments, and
// refusals that name the line.
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptError.h"

namespace halden {
namespace {

ScriptCommand Command(ScriptVerb verb, std::string target, std::string text,
                      std::vector<double> numbers) {
    ScriptCommand command;
    command.verb = verb;
    command.target = std::move(target);
    command.text = std::move(text);
    command.numbers = std::move(numbers);
    return command;
}

TEST(ScriptParserTest, ReadsEveryCommand) {
    using enum ScriptVerb;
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
    };
    for (const auto& [line, expected] : cases) {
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
    };
    for (const auto& [line, reason] : cases) {
        try {
            ScriptParser::Parse("wait 1\n" + line + "\n", "tour.txt");
            ADD_FAILURE() << "accepted " << line;
        } catch (const ScriptError& error) {
            const std::string text = error.what();
            EXPECT_TRUE(text.starts_with("tour.txt:2: ")) << text;
            EXPECT_NE(text.find(reason), std::string::npos) << line << ": " << text;
        }
    }
}

}  // namespace
}  // namespace halden
