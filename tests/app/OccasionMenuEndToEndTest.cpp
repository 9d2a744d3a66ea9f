// The occurrences screen end to end: the real app, headless, against the dev
// server's sample. The tab opens the map with a marker per occurrence; the
// list shows the cards; each keystroke of the search narrows them; a filter
// row keeps one kind's cards and markers; a card, and then its marker,
// open the detail over the map.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "platform/Settings.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// What one dump shows of the occurrences screen.
struct Shown {
    std::string top;
    std::vector<std::string> cards;  // the first line of each card's title
    std::string detail;              // the detail card's text
    float listAlpha = 0;
    float detailAlpha = 0;
    bool mapPresent = false;
};

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

Shown ReadDump(const std::string& line) {
    simdjson::dom::parser parser;
    const simdjson::dom::element doc = parser.parse(line);
    Shown shown;
    for (simdjson::dom::element entry : doc["stack"].get_array()) {
        if (bool(entry["active"])) {
            shown.top = std::string(std::string_view(entry["class"]));
        }
    }
    for (simdjson::dom::element node : doc["nodes"].get_array()) {
        const std::string_view path = node["path"];
        std::string_view text;
        const bool hasText = node["text"].get(text) == simdjson::SUCCESS;
        const auto endsWith = [&](std::string_view tail) {
            return path.size() >= tail.size() && path.substr(path.size() - tail.size()) == tail;
        };
        if (endsWith("/EventCard/Title") && hasText) {
            shown.cards.push_back(FirstLine(text));
        } else if (endsWith("/DetailCard/Text") && hasText) {
            shown.detail = std::string(text);
        } else if (endsWith("/EventsList")) {
            shown.listAlpha = static_cast<float>(double(node["alpha"]));
        } else if (endsWith("/EventSelect")) {
            shown.detailAlpha = static_cast<float>(double(node["alpha"]));
        } else if (endsWith("/MapArea/Map")) {
            shown.mapPresent = true;
        }
    }
    return shown;
}

class OccasionMenuEndToEndTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    DevServer server{ServeCommand::DefaultContent(),
                     platform::Settings::Get("HALDEN_ACCESS_SEGMENT")};
    std::vector<Shown> dumps;
    std::vector<std::string> analytics;

    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Runs the script after the start-up and the tab press (the footer
    // answers once the emergency screen has settled).
    void Run(const std::string& steps) {
        const auto script = folder / "occasions.script";
        std::ofstream(script) << "wait 3\ntap name:OccasionTab\nwait 2\n" << steps;
        const auto out = folder / "out.jsonl";
        const std::string command =
            std::string(HALDEN_BINARY) + " run --headless --script " + script.string() +
            " --content-url " + server.ContentUrl() + " --data-dir " + (folder / "data").string() +
            " --location 32.65,-16.91 >" + out.string() + " 2>" + (folder / "err").string();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream stream(out);
        for (std::string line; std::getline(stream, line);) {
            if (line.rfind("{\"t\":", 0) == 0 && line.find("\"stack\":") != std::string::npos) {
                dumps.push_back(ReadDump(line));
            } else if (line.find("\"kind\":\"analytics\"") != std::string::npos) {
                analytics.push_back(line);
            }
        }
    }
    bool Reported(const std::string& value) const {
        for (const std::string& line : analytics) {
            if (line.find("\"value\":\"" + value + "\"") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(OccasionMenuEndToEndTest, TheListShowsTheCardsAndTheSearchNarrowsThemAtEachKeystroke) {
    Run("dump\ntap name:ListButton\nwait 1\ndump\n"
        "type name:EventSearch RIBE\nwait 0.2\ndump\n"
        "type name:EventSearch IRA C\nwait 0.2\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0].top, "OccasionMenu");
    EXPECT_TRUE(dumps[0].mapPresent);
    EXPECT_EQ(dumps[0].listAlpha, 0);
    EXPECT_TRUE(Reported("B_OccasionMenu"));

    EXPECT_EQ(dumps[1].listAlpha, 1);
    EXPECT_GE(dumps[1].cards.size(), 4u) << "the cards in view of fifteen";
    for (const std::vector<std::string>& cards : {dumps[2].cards, dumps[3].cards}) {
        for (const std::string& card : cards) {
            EXPECT_NE(card.find("Ribeira"), std::string::npos) << card;
        }
    }
    // Ribeira: a local ("Rua da Ribeira Clara") and, without a local, a name.
    EXPECT_EQ(dumps[2].cards.size(), 2u);
    EXPECT_EQ(dumps[3].cards, std::vector<std::string>{"Rua da Ribeira Clara"});
}

TEST_F(OccasionMenuEndToEndTest, AFilterRowKeepsOneKindOfCardsAndMarkers) {
    // With the fires alone, the walk's card is gone and its marker (centred
    // above the detail card before the filter) no longer answers a tap.
    Run("tap name:ListButton\nwait 1\n"
        "tap name:FilterButton\nwait 0.5\ntap name:FilterRow_Incêndios\nwait 0.3\n"
        "tap name:FilterButton\nwait 0.5\ndump\n"
        "tap name:FilterButton\nwait 0.5\ntap name:FilterRow_Incêndios\nwait 0.3\n"
        "tap name:FilterButton\nwait 0.5\ntap name:EventCard\nwait 1\n"
        "tap name:CloseDetailButton\nwait 0.5\n"
        "tap name:FilterButton\nwait 0.5\ntap name:FilterRow_Incêndios\nwait 0.3\n"
        "tap name:FilterButton\nwait 0.5\n"
        "drag 540 820 540 820 0.1\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0].cards, (std::vector<std::string>{"Incêndio urbano - Porto Novo",
                                                        "Incêndio rural em Serra Verde"}));
    EXPECT_TRUE(Reported("F_Incêndios"));
    EXPECT_EQ(dumps[1].detailAlpha, 0) << "the hidden marker took no tap";
}

TEST_F(OccasionMenuEndToEndTest, ACardAndThenItsMarkerOpenTheDetailOnTheMap) {
    Run("tap name:ListButton\nwait 1\ndump\ntap name:EventCard\nwait 1\ndump\n"
        "tap name:CloseDetailButton\nwait 0.5\ndump\n"
        "drag 540 820 540 820 0.1\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    ASSERT_FALSE(dumps[0].cards.empty());
    const std::string first = dumps[0].cards[0];
    EXPECT_EQ(dumps[1].listAlpha, 0) << "the card closed the list";
    EXPECT_EQ(dumps[1].detailAlpha, 1);
    EXPECT_EQ(FirstLine(dumps[1].detail), first);
    EXPECT_EQ(dumps[2].detailAlpha, 0);
    // The map is centred just below the occurrence, so its marker stands
    // above the detail card, at the middle of the map's width.
    EXPECT_EQ(dumps[3].detailAlpha, 1) << "a tap on the marker";
    EXPECT_EQ(FirstLine(dumps[3].detail), first);
}

}  // namespace
}  // namespace halden
