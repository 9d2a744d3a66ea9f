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

// The sample's first occurrence in the list, "Vereda do Pico Alto", lies at
// 32.7593 N 16.9307 W: 12.3 km from the position the fixture starts at
// (32.65 N 16.91 W) on a sphere of 6371 km.
TEST_F(YouAreHereEndToEndTest, TheOccurrencesDetailTellsHowFarItIs) {
    const std::string openDetail = "tap name:EventCard\nwait 1\ndump\n";
    Run("wait 3\ntap name:OccasionTab\nwait 2\ntap name:ListButton\nwait 1\n" + openDetail +
            "location 32.7593 -16.9307\nwait 31\ntap name:CloseDetailButton\nwait 0.5\n"
            "tap name:ListButton\nwait 1\n" +
            openDetail,
        ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2U);
    const char* expected[] = {"\n\nA 12.3 km de si", "\n\nA 0.0 km de si"};
    for (size_t i = 0; i < dumps.size(); ++i) {
        std::string detail;
        for (const auto& [path, text] : Read(dumps[i]).textsByPath) {
            if (path.ends_with("/DetailCard/Text")) {
                detail = text;
            }
        }
        EXPECT_TRUE(detail.starts_with("Vereda do Pico Alto\n")) << detail;
        EXPECT_TRUE(detail.ends_with(expected[i])) << detail;
    }
}

}  // namespace
}  // namespace halden
