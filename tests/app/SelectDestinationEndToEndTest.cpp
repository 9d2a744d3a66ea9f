// The destination search end to end: the app's own scene, its tiles and
// services from the dev server, driven by automation scripts through the
// headless player: from the occurrences map's "find a place" button, a town
// found by name and chosen, the map centred there with its marker; over a
// map in the lower part of a screen, the address under the centre on
// opening, a drag that comes to rest looking up the new centre, and a drag
// over the suggestion box below its rows moving the map. The pictures go to
// $HALDEN_DESTINATION_SCREENS when set (the docs' screenshots), else to a
// temporary folder.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "map/Map.h"
#include "map/SelectDestinationMenu.h"
#include "platform/MapMarker.h"
#include "platform/MapMarkerManager.h"
#include "scene/SceneAssets.h"
#include "scene/UiFactory.h"
#include "shell/MenuManager.h"
#include "support/MapSessionFixture.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

constexpr engine::Vector2 kSantaLuzia{-17.0302f, 32.6671f};

class SelectDestinationEndToEndTest : public test::MapSessionFixture {
  protected:
    SelectDestinationEndToEndTest()
        : MapSessionFixture("HALDEN_DESTINATION_SCREENS", "search.script") {
        Start();
    }

    // The map below the header of the screen on top, as a map screen holds
    // it, and the search opened over it.
    void OpenOverMap() {
        engine::Node& root = scene_->Root();
        assets = root.Find("Assets")->GetComponent<SceneAssets>();
        manager = root.Find("MenuManager")->GetComponent<MenuManager>();
        engine::Node& area = manager->GetCurrentShowingMenu()->GetNode().CreateChild("MapArea");
        UiFactory::Fill(area, 0, 330, 0, 220);
        map = &assets->mapTemplate->Instantiate(area);
        Map::GOOGLE_API_KEY = kMapsKey;
        ASSERT_EQ(Run("frames 2\n"), 0) << errors.str();
        map->SetZoom(13);
        search = &dynamic_cast<SelectDestinationMenu&>(
            manager->OpenMenu(assets->linkers.selectDestinationMenu));
        search->Show([this](engine::Vector2 p, std::string text) {
            chosenAt = p;
            chosenText = std::move(text);
            map->SetZoom(15);
            map->GoToTheseCoordinates(p);
            map->CreateMarker_UiBubble(p);
        });
    }
    std::string Field() const { return search->inputField->GetText(); }
    // The services answer in real time, the script runs on the virtual
    // clock: frames until the search reaches `status` (at most 20 s of them).
    bool Until(SelectDestinationMenu::Status status) {
        for (int i = 0; i < 200 && search->currentStatus != status; ++i) {
            Run("wait 0.1\n");
        }
        return search->currentStatus == status;
    }
    bool UntilPlaceShown() { return Until(SelectDestinationMenu::Status::OkLocation); }

    SceneAssets* assets = nullptr;
    MenuManager* manager = nullptr;
    SelectDestinationMenu* search = nullptr;
    std::optional<engine::Vector2> chosenAt;
    std::string chosenText;
};

TEST_F(SelectDestinationEndToEndTest, FromTheOccurrencesMapATownFoundByNameCentresTheMapThere) {
    ASSERT_TRUE(started);
    Map::GOOGLE_API_KEY = kMapsKey;
    ASSERT_EQ(Run("wait 4\ntap name:OccasionTab\nwait 2\ntap name:FindPlaceButton\nwait 0.5\n"), 0)
        << errors.str();
    manager = scene_->Root().Find("MenuManager")->GetComponent<MenuManager>();
    search = dynamic_cast<SelectDestinationMenu*>(manager->GetCurrentShowingMenu());
    ASSERT_NE(search, nullptr) << "the button opened no search";
    map = Map::Instance.Get();
    ASSERT_TRUE(UntilPlaceShown());
    Settle();
    ASSERT_EQ(Run("type name:DestinationInput Santa Lu\n"), 0) << errors.str();
    ASSERT_TRUE(Until(SelectDestinationMenu::Status::ChoosingAddress));
    ASSERT_EQ(Run("screenshot " + Shot("occurrences-find-place.png") + "\n"), 0) << errors.str();
    ASSERT_EQ(Run("tap text:Santa Luzia, Quenby\n"), 0) << errors.str();
    ASSERT_TRUE(UntilPlaceShown());
    ASSERT_EQ(Run("tap name:SelectLocationButton\nwait 1\n"), 0) << errors.str();
    Settle();
    ASSERT_EQ(Run("screenshot " + Shot("occurrences-place-found.png") + "\n"), 0) << errors.str();

    EXPECT_FALSE(search->GetNode().ActiveSelf());
    EXPECT_EQ(map->map->GetZoom(), 15);
    EXPECT_NEAR(map->GetMapLocationCoordenates().x, kSantaLuzia.x, 1e-4);
    EXPECT_NEAR(map->GetMapLocationCoordenates().y, kSantaLuzia.y, 1e-4);
    int silentMarkers = 0;
    for (int i = 0; i < map->markers->Count(); ++i) {
        const platform::MapMarker& marker = map->markers->At(i);
        if (marker.Geo_Num == Map::kSilentIndex) {
            ++silentMarkers;
            EXPECT_NEAR(marker.GetPosition().x, kSantaLuzia.x, 1e-4);
        }
    }
    EXPECT_EQ(silentMarkers, 1);
}

TEST_F(SelectDestinationEndToEndTest, FindATownByNameChooseItAndTheMapCentresThere) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("wait 4\n"), 0) << errors.str();
    ASSERT_NO_FATAL_FAILURE(OpenOverMap());

    // Opening goes to the user and writes the address under the centre.
    ASSERT_TRUE(UntilPlaceShown());
    Settle();
    EXPECT_NEAR(map->GetMapLocationCoordenates().x, -16.915f, 1e-4);
    EXPECT_NE(Field().find("Harbourton"), std::string::npos) << Field();
    ASSERT_EQ(Run("screenshot " + Shot("destination-open.png") + "\n"), 0) << errors.str();

    ASSERT_EQ(Run("type name:DestinationInput Santa Lu\n"), 0) << errors.str();
    ASSERT_TRUE(Until(SelectDestinationMenu::Status::ChoosingAddress));
    ASSERT_EQ(Run("screenshot " + Shot("destination-suggestions.png") + "\n"), 0) << errors.str();
    ASSERT_EQ(Run("tap text:Santa Luzia, Quenby\n"), 0) << errors.str();
    ASSERT_TRUE(UntilPlaceShown());
    EXPECT_NEAR(map->GetMapLocationCoordenates().x, kSantaLuzia.x, 1e-4);
    EXPECT_NEAR(map->GetMapLocationCoordenates().y, kSantaLuzia.y, 1e-4);
    Settle();
    ASSERT_EQ(Run("screenshot " + Shot("destination-chosen.png") + "\n"), 0) << errors.str();

    ASSERT_EQ(Run("tap name:SelectLocationButton\nwait 1\n"), 0) << errors.str();
    ASSERT_TRUE(chosenAt.has_value());
    EXPECT_NEAR(chosenAt->x, kSantaLuzia.x, 1e-4);
    EXPECT_NE(chosenText.find("Santa Luzia"), std::string::npos) << chosenText;
    EXPECT_EQ(map->map->GetZoom(), 15);
    EXPECT_NEAR(map->GetMapLocationCoordenates().y, kSantaLuzia.y, 1e-4);
    EXPECT_FALSE(search->GetNode().ActiveSelf());
    EXPECT_EQ(out.str().find("e2e-secret"), std::string::npos);
}

TEST_F(SelectDestinationEndToEndTest, ADragThatComesToRestShowsLoadingThenTheNewAddress) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("wait 4\n"), 0) << errors.str();
    ASSERT_NO_FATAL_FAILURE(OpenOverMap());
    ASSERT_TRUE(UntilPlaceShown());
    map->SetZoom(15);  // a short way within the town's streets
    const engine::Vector2 before = map->GetMapLocationCoordenates();

    // Across the middle of the map, clear of the bar and the buttons. The
    // field says it is loading from the stop until the address comes.
    ASSERT_EQ(Run("drag 500 1000 800 1200 1\n"), 0) << errors.str();
    using Status = SelectDestinationMenu::Status;
    std::vector<std::string> texts{Field()};
    for (int i = 0; i < 600 && (texts.size() < 3 || search->currentStatus != Status::OkLocation);
         ++i) {
        Run("frames 1\n");
        if (Field() != texts.back()) {
            texts.push_back(Field());
        }
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], "A carregar…");  // the stored language of a first start
    EXPECT_NE(texts[2], texts[0]) << map->GetMapLocationCoordenates().x << ","
                                  << map->GetMapLocationCoordenates().y;
    EXPECT_NE(map->GetMapLocationCoordenates(), before);
    EXPECT_EQ(search->currentStatus, Status::OkLocation);
    Settle();
}

TEST_F(SelectDestinationEndToEndTest, ADragOverTheEmptyPartOfTheSuggestionBoxMovesTheMap) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("wait 4\n"), 0) << errors.str();
    ASSERT_NO_FATAL_FAILURE(OpenOverMap());
    ASSERT_TRUE(UntilPlaceShown());
    ASSERT_EQ(Run("type name:DestinationInput Santa Lu\n"), 0) << errors.str();
    ASSERT_TRUE(Until(SelectDestinationMenu::Status::ChoosingAddress));
    ASSERT_EQ(Run("frames 2\n"), 0) << errors.str();

    // Below the last suggestion, inside the box the suggestions may fill.
    const engine::ScreenRect box =
        engine::RectResolver::ScreenRectOf(search->searchResultsLayout->GetNode());
    const std::vector<engine::Button*> rows = search->searchResultsLayout->Rows<engine::Button>();
    ASSERT_FALSE(rows.empty());
    const engine::ScreenRect last = engine::RectResolver::ScreenRectOf(rows.back()->GetNode());
    const float y = last.y + last.height + 40;
    ASSERT_LT(y + 20, box.y + box.height) << "the suggestions fill the box";
    const engine::Vector2 before = map->GetMapLocationCoordenates();
    const float left = box.x + 100, right = box.x + box.width - 100;
    ASSERT_EQ(Run("drag " + std::to_string(left) + " " + std::to_string(y) + " " +
                  std::to_string(right) + " " + std::to_string(y) + " 0.5\n"),
              0)
        << errors.str();
    // Dragged to the right, the map shows what lies to the west.
    EXPECT_LT(map->GetMapLocationCoordenates().x, before.x);
    EXPECT_NEAR(map->GetMapLocationCoordenates().y, before.y, 1e-3);
}

}  // namespace
}  // namespace halden
