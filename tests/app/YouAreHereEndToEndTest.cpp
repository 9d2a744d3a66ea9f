// The warnings screen's "you are here" mark end to end: the app started at
// a position with `--location`, moved with the script's `location` command,
// read back through the UI dumps.
#include <string>
#include <vector>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

class YouAreHereEndToEndTest : public test::EndToEndFixture {
  protected:
    // The path of the mark's area ("" when no mark is shown) and the line
    // under the title, of one dump.
    struct Mark {
        std::string area;
        std::string line;
        std::string title;
        std::vector<std::string> cards;
    };
    static Mark MarkOf(const std::string& dump) {
        const Screen screen = Read(dump);
        Mark mark;
        simdjson::dom::parser parser;
        for (simdjson::dom::element node : parser.parse(dump)["nodes"].get_array()) {
            const std::string path{std::string_view(node["path"])};
            const std::string tail = "/YouAreHere";
            if (path.ends_with(tail)) {
                const std::string parent = path.substr(0, path.size() - tail.size());
                mark.area = parent.substr(parent.rfind('/') + 1);
            }
        }
        for (const auto& [path, text] : screen.textsByPath) {
            if (path.ends_with("/YouAreHereLine")) {
                mark.line = text;
            } else if (path.ends_with("/WarningTitle")) {
                mark.title = text;
            } else if (path.ends_with("/WarningDate")) {
                mark.cards.push_back(text);
            }
        }
        return mark;
    }
};

TEST_F(YouAreHereEndToEndTest, TheMarkFollowsThePositionAndLeavesTheListAlone) {
    // The device reads its position again every half minute.
    const std::string moves[] = {"32.83 -16.95", "33.0601 -16.3421", "32.745 -16.95",
                                 "32.55 -16.9"};
    std::string script = "wait 3\ntap name:WeatherTab\nwait 2\ndump\n";
    for (const std::string& move : moves) {
        script += "location " + move + "\nwait 31\ndump\n";
    }
    Run(script, ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 5U);
    struct Expected {
        const char* area;
        const char* line;
    };
    const Expected expected[] = {
        {"SouthShoreArea", "Está aqui: Costa Sul"},  // --location: Harbourton
        {"NorthShoreArea", "Está aqui: Costa Norte"}, {"OuterIsleArea", "Está aqui: Ilha Exterior"},
        {"UplandsArea", "Está aqui: Terras Altas"},   {"", ""},  // at sea
    };
    const Mark first = MarkOf(dumps[0]);
    EXPECT_FALSE(first.cards.empty());
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(i);
        const Mark mark = MarkOf(dumps[i]);
        EXPECT_EQ(mark.area, expected[i].area);
        EXPECT_EQ(mark.line, expected[i].line);
        EXPECT_EQ(mark.title, "Toda a região");
        EXPECT_EQ(mark.cards, first.cards);
    }
}

}  // namespace
}  // namespace halden
