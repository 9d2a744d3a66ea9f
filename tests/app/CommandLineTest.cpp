// The command line: each tool with its options, and the refusals of bad
// input with a text naming what was wrong.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace halden {
namespace {

// Checks the parser with two tables, one of lines it must accept and one of lines it must refuse,
// and a last test for the form that takes argc and argv. An accepted line is compared as a whole
// CommandLine: its function changes a default one into the expected result, so an option that also
// disturbs another compared field fails the case. A refused line must throw CommandLineError with
// the given piece in its text. To cover a new option, add a row to each table.
struct Accepted {
    std::vector<std::string> args;
    std::function<void(CommandLine&)> expect;  // applied to a default line
};

TEST(CommandLineTest, AcceptsEveryToolWithItsOptions) {
    const std::vector<Accepted> cases = {
        {{}, [](CommandLine&) {}},
        {{"run"}, [](CommandLine&) {}},
        {{"--headless"}, [](CommandLine& c) { c.headless = true; }},
        {{"run", "--debug-popups"}, [](CommandLine& c) { c.debugPopups = true; }},
        {{"run", "--headless", "--stats"},
         [](CommandLine& c) {
             c.headless = true;
             c.stats = true;
         }},
        {{"run", "--headless", "--draw"},
         [](CommandLine& c) {
             c.headless = true;
             c.draw = true;
         }},
        {{"run", "--headless", "--trace-frames-over", "16.7"},
         [](CommandLine& c) {
             c.headless = true;
             c.traceFramesOver = 16.7;
         }},
        {{"run", "--data-dir", "/tmp/d", "--content-url", "https://h.example/a.php"},
         [](CommandLine& c) {
             c.dataDir = "/tmp/d";
             c.contentUrl = "https://h.example/a.php";
         }},
        {{"run", "--location", "32.65,-16.91", "--size", "540x960", "--android"},
         [](CommandLine& c) {
             c.location = GeoPosition{32.65, -16.91};
             c.size = {540, 960};
             c.android = true;
         }},
        {{"run", "--size=1080X1920", "--location=-90,180"},
         [](CommandLine& c) {
             // This row joins the values with an equals sign where others use a separate argument,
             // and has a capital X in the size. The location sits exactly on the limits, which are
             // still accepted.
             c.size = {1080, 1920};
             c.location = GeoPosition{-90, 180};
         }},
        {{"run", "--headless", "--script", "tour.txt"},
         [](CommandLine& c) {
             c.headless = true;
             c.script = "tour.txt";
         }},
        {{"run", "--script", "tour.txt"},
         [](CommandLine& c) {
             // The row gives no --headless, yet the flag is expected: a script alone turns it on.
             c.headless = true;
             c.script = "tour.txt";
         }},
        {{"serve"}, [](CommandLine& c) { c.command = Subcommand::Serve; }},
        {{"serve", "--flap", "18446744073709551615"},
         [](CommandLine& c) {
             c.command = Subcommand::Serve;
             // The largest value of an unsigned 64-bit number, so a seed parsed through a signed
             // or narrower type would fail here.
             c.flapSeed = 18446744073709551615ULL;
         }},
        {{"serve", "--large"},
         [](CommandLine& c) {
             c.command = Subcommand::Serve;
             c.large = true;
         }},
        {{"serve", "--port", "0", "--content", "doc.json"},
         [](CommandLine& c) {
             c.command = Subcommand::Serve;
             // Port 0 is a valid value and must not be refused as missing or too small.
             c.port = 0;
             c.content = "doc.json";
         }},
        {{"content", "check", "https://h.example/x", "--json"},
         [](CommandLine& c) {
             c.command = Subcommand::ContentCheck;
             c.source = "https://h.example/x";
             c.json = true;
         }},
        {{"content", "check", "--json", "doc.json"},
         [](CommandLine& c) {
             // Together with the row before, this shows that the option may stand on either side
             // of the source.
             c.command = Subcommand::ContentCheck;
             c.source = "doc.json";
             c.json = true;
         }},
        {{"state", "show", "--data-dir", "d"},
         [](CommandLine& c) {
             c.command = Subcommand::StateShow;
             c.dataDir = "d";
         }},
        {{"--help"}, [](CommandLine& c) { c.command = Subcommand::Help; }},
    };
    for (const Accepted& accepted : cases) {
        CommandLine expected;
        // Runs on a fresh default line for each row, so no expectation carries over to the next.
        accepted.expect(expected);
        const std::string line = testing::PrintToString(accepted.args);
        // An exception from Parse becomes a failure of this row alone, and the loop goes on to the
        // remaining rows. The printed arguments tell which row it was, as the table has no names.
        EXPECT_NO_THROW({ EXPECT_EQ(CommandLine::Parse(accepted.args), expected) << line; })
            << line;
    }
}

// The reason is only a piece of the message, so the wording around it can change without breaking
// the row. Most pieces quote the offending input, which proves that the message names it.
struct Refused {
    std::vector<std::string> args;
    std::string reason;  // a piece of the error text
};

TEST(CommandLineTest, RefusesBadInputSayingWhy) {
    // The rows go from unknown commands and options, through options given to the wrong command,
    // to bad values. Several values lie just past a limit: 65536 is one above the highest port,
    // and 91 and 181 are one degree beyond the latitude and longitude accepted above. Others begin
    // well and end badly, such as "432x768px", so a parser that stops at the first odd character
    // would be caught. The "nan" rows matter because a plain range comparison with it is false
    // either way.
    const std::vector<Refused> cases = {
        {{"fly"}, "unknown command 'fly'"},
        {{"content"}, "did you mean 'content check'"},
        {{"state", "list"}, "did you mean 'state show'"},
        {{"run", "--verbose"}, "unknown option '--verbose'"},
        {{"run", "--port", "80"}, "--port is not an option of 'run'"},
        {{"serve", "--headless"}, "--headless is not an option of 'serve'"},
        {{"state", "show", "--json"}, "--json is not an option of 'state show'"},
        {{"run", "--size"}, "--size needs a value"},
        {{"run", "--android=yes"}, "--android takes no value"},
        {{"run", "extra"}, "unexpected argument 'extra'"},
        {{"run", "--size", "432"}, "not '432'"},
        {{"run", "--size", "432x"}, "not '432x'"},
        {{"run", "--size", "0x768"}, "not '0x768'"},
        {{"run", "--size", "-4x768"}, "not '-4x768'"},
        {{"run", "--size", "432x768px"}, "not '432x768px'"},
        {{"run", "--size", "99999x768"}, "not '99999x768'"},
        {{"run", "--location", "32.6"}, "not '32.6'"},
        {{"run", "--location", "32.6;-16.9"}, "not '32.6;-16.9'"},
        {{"run", "--location", "91,0"}, "not '91,0'"},
        {{"run", "--location", "0,181"}, "not '0,181'"},
        {{"run", "--location", "nan,0"}, "not 'nan,0'"},
        {{"run", "--location", "32,6,-16"}, "not '32,6,-16'"},
        {{"run", "--location", ",-16"}, "not ',-16'"},
        {{"run", "--content-url", "ftp://h/x"}, "http:// or https://"},
        {{"serve", "--port", "65536"}, "not '65536'"},
        {{"serve", "--port", "eighty"}, "not 'eighty'"},
        {{"serve", "--flap", "-1"}, "--flap wants a whole number as its seed, not '-1'"},
        {{"run", "--trace-frames-over", "-1"},
         "--trace-frames-over wants milliseconds, a number of at least 0, not '-1'"},
        {{"run", "--trace-frames-over", "nan"},
         "--trace-frames-over wants milliseconds, a number of at least 0, not 'nan'"},
        {{"run", "--flap", "1"}, "--flap is not an option of 'run'"},
        {{"content", "check"}, "needs a SOURCE"},
        {{"content", "check", "a.json", "b.json"}, "unexpected argument 'b.json'"},
    };
    for (const Refused& refused : cases) {
        const std::string line = testing::PrintToString(refused.args);
        try {
            CommandLine::Parse(refused.args);
            // Reached only when Parse returns instead of throwing. The failure is not fatal, so
            // later rows still run.
            ADD_FAILURE() << "accepted " << line;
        } catch (const CommandLineError& error) {
            // The full message is printed on a mismatch, to show what the parser said instead.
            EXPECT_NE(std::string(error.what()).find(refused.reason), std::string::npos)
                << line << ": " << error.what();
        }
    }
}

TEST(CommandLineTest, SkipsTheProgramName) {
    const char* argv[] = {"halden", "serve", "--port", "9000"};
    // The first entry is the program's own name; if it were not skipped, "halden" would be taken
    // for the command.
    const CommandLine line = CommandLine::Parse(4, argv);
    EXPECT_EQ(line.command, Subcommand::Serve);
    EXPECT_EQ(line.port, 9000);
}

}  // namespace
}  // namespace halden
