// The occurrences screen end to end: the real app, headless, against the dev
// server's sample. The tab opens the map with a marker per occurrence; the
// list shows the cards; each keystroke of the search narrows them; a filter
// row keeps one kind's cards and markers; a card, and then its marker,
// open the detail over the map.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServeCommand.h"
#include "data/ContentNormaliser.h"
#include "data/WebRequest.h"
#include "data/json/JsonReader.h"
#include "map/EventTexts.h"
#include "platform/MapCamera.h"
#include "support/EndToEndFixture.h"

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
    float mapRect[4] = {};  // x, y, width, height in reference units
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
            int i = 0;
            for (simdjson::dom::element value : node["rect"].get_array()) {
                shown.mapRect[i++] = static_cast<float>(double(value));
            }
        }
    }
    return shown;
}

// The position of the sample's occurrence of that name.
engine::Vector2 PositionOf(const std::string& name) {
    std::ifstream file(ServeCommand::DefaultContent());
    std::stringstream text;
    text << file.rdbuf();
    API::AllDataStruct all;
    EXPECT_TRUE(json::JsonReader().Read(WebRequest::RenameAttributes(text.str()), all));
    for (const API::MapEvents& event : ContentNormaliser::Occurrences(all.Points_MAP)) {
        if (EventTexts::Clean(event.eventName) == name) {
            return event.eventCoordinateVector2;
        }
    }
    ADD_FAILURE() << "no occurrence " << name;
    return {};
}

// A "drag" that does not move: a tap at the point where the marker of the
// occurrence a card opened stands, the map being centred just south of it
// at zoom 15. The point is a little above the marker's foot.
std::string TapOnTheMarker(const Shown& detailShown) {
    const engine::Vector2 at = PositionOf(FirstLine(detailShown.detail));
    platform::MapCamera camera;
    camera.SetViewSize({detailShown.mapRect[2], detailShown.mapRect[3]});
    camera.SetZoom(15);
    camera.SetCenter(at.x, at.y - 0.006);
    const engine::Vector2 view = camera.ToView(at);
    const std::string x = std::to_string(detailShown.mapRect[0] + view.x);
    const std::string y = std::to_string(detailShown.mapRect[1] + view.y - 30);
    return "drag " + x + " " + y + " " + x + " " + y + " 0.1\n";
}

class OccasionMenuEndToEndTest : public test::EndToEndFixture {
  protected:
    std::vector<Shown> dumps;
    std::vector<std::string> analytics;

    // Runs the steps after the start-up and the tab press (the footer
    // answers once the emergency screen has settled).
    void RunOnTheScreen(const std::string& steps) {
        Run("wait 3\ntap name:OccasionTab\nwait 2\n" + steps, ContentUrl());
        ASSERT_EQ(status, 0);
        dumps.clear();
        for (const std::string& dump : Dumps()) {
            dumps.push_back(ReadDump(dump));
        }
        analytics = Events("analytics");
    }
    bool Reported(const std::string& value) const {
        return Has("analytics", "\"value\":\"" + value + "\"");
    }
};

TEST_F(OccasionMenuEndToEndTest, TheListShowsTheCardsAndTheSearchNarrowsThemAtEachKeystroke) {
    RunOnTheScreen(
        "dump\ntap name:ListButton\nwait 1\ndump\n"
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

// The first card opens its detail and centres the map on it; the dump after
// that gives the marker's place.
constexpr const char* kFirstCard =
    "tap name:ListButton\nwait 1\ndump\ntap name:EventCard\nwait 1\ndump\n"
    "tap name:CloseDetailButton\nwait 0.5\ndump\n";

TEST_F(OccasionMenuEndToEndTest, ACardAndThenItsMarkerOpenTheDetailOnTheMap) {
    RunOnTheScreen(kFirstCard);
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_FALSE(dumps[0].cards.empty());
    const std::string first = dumps[0].cards[0];
    EXPECT_EQ(dumps[1].listAlpha, 0) << "the card closed the list";
    EXPECT_EQ(dumps[1].detailAlpha, 1);
    EXPECT_EQ(FirstLine(dumps[1].detail), first);
    EXPECT_EQ(dumps[2].detailAlpha, 0);
    const std::string tap = TapOnTheMarker(dumps[1]);

    RunOnTheScreen(std::string(kFirstCard) + tap + "wait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[3].detailAlpha, 1) << "a tap on the marker: " << tap;
    EXPECT_EQ(FirstLine(dumps[3].detail), first);
    size_t occasionEvents = 0;
    for (const std::string& line : analytics) {
        occasionEvents += line.find("\"parameter\":\"Occasion\"") != std::string::npos;
    }
    EXPECT_EQ(occasionEvents, 1u) << "the card's press; a marker tap reports nothing";
}

TEST_F(OccasionMenuEndToEndTest, AFilterRowKeepsOneKindOfCardsAndMarkers) {
    RunOnTheScreen(kFirstCard);
    ASSERT_EQ(dumps.size(), 3u);
    const std::string first = dumps[0].cards.at(0);
    ASSERT_EQ(first.find("Incêndio"), std::string::npos) << "the first card is not a fire";
    const std::string tap = TapOnTheMarker(dumps[1]);

    // With the fires alone, the first card is gone and its marker, centred
    // above the detail card by that card, no longer answers a tap.
    RunOnTheScreen(std::string(kFirstCard) +
                   "tap name:FilterButton\nwait 0.5\ntap name:FilterRow_Incêndios\nwait 0.3\n"
                   "tap name:FilterButton\nwait 0.5\ntap name:ListButton\nwait 1\ndump\n"
                   "tap name:ListButton\nwait 1\n" +
                   tap + "wait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[3].cards, (std::vector<std::string>{"Incêndio urbano - Porto Novo",
                                                        "Incêndio rural em Serra Verde"}));
    EXPECT_TRUE(Reported("F_Incêndios"));
    EXPECT_EQ(dumps[4].detailAlpha, 0) << "the hidden marker took no tap: " << tap;
}

TEST_F(OccasionMenuEndToEndTest, TheShareButtonHandsAPictureOfTheScreenToTheShareSheet) {
    RunOnTheScreen("tap name:ShareButton\nwait 0.5\n");
    EXPECT_TRUE(Reported("B_Share"));
    const std::vector<std::string> shares = Events("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_NE(shares[0].find("shared_img.png"), std::string::npos) << shares[0];
    EXPECT_NE(shares[0].find("\"result\":\"shared\""), std::string::npos) << shares[0];
}

}  // namespace
}  // namespace halden
