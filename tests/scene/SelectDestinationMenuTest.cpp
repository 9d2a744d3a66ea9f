// The destination search on the tree its own template builds, in the app's
// scene, over a map on a recording map component: the delayed search as
// the user types, the suggestions and the no-result row, the lookups of the
// map centre after each stop, the select button and what it hands back, the
// chosen place's own marker picture, and which parts of the suggestion box
// take touches.
#include "map/SelectDestinationMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "map/DestinationFinder.h"
#include "map/Map.h"
#include "platform/MapMarker.h"
#include "scene/SceneAssets.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "shell/AppImageAndColors.h"
#include "shell/MenuManager.h"
#include "support/AppSceneFixture.h"
#include "support/PointProbe.h"
#include "support/RecordingMap.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using Status = SelectDestinationMenu::Status;

// The tests use the id to lead on to a details request. The location is the same for every id, and
// no test compares it.
std::string Geocoded(const std::string& id) {
    return R"({"status":"OK","results":[{"place_id":")" + id +
           R"(","formatted_address":"x","geometry":{"location":{"lat":32.6,"lng":-16.9}}}]})";
}
// Takes longitude before latitude, the x and y order of the map's vectors, although the JSON
// writes latitude first. The numbers are printed with six decimals, so positions read back from it
// are compared with a tolerance.
std::string Details(const std::string& id, const std::string& name, float lng, float lat) {
    return R"({"status":"OK","result":{"place_id":")" + id + R"(","name":")" + name +
           R"(","geometry":{"location":{"lat":)" + std::to_string(lat) + R"(,"lng":)" +
           std::to_string(lng) + "}}}}";
}
// Holds both an empty "predictions" and an empty "results", so one text can answer a search as
// well as a geocoding request.
const std::string kNoResults = R"({"status":"ZERO_RESULTS","predictions":[],"results":[]})";
const std::string kTwoPredictions = R"({"status":"OK","predictions":[
    {"place_id":"porto-novo","description":"Porto Novo, Quenby"},
    {"place_id":"porto-velho","description":"Porto Velho, Quenby"}]})";

// The recording component stands in for the map and its web services: it keeps each request until
// a test answers it by index, so the states in between can be examined. The constructor leaves the
// opening's geocoding request waiting at index 0, and tests that need a settled screen call
// SettleOnHarbourton first. Choices handed back by the screen collect in a list.
class SelectDestinationMenuTest : public test::AppSceneFixture {
  protected:
    SelectDestinationMenuTest() {
        Translate::instance->SetLanguage(DeviceLanguage::English);
        // The key is static and outlives the fixture, so the destructor clears it for the tests
        // that follow.
        Map::GOOGLE_API_KEY = "test-key";
        // The user's position, longitude first. The opening is expected to centre the map here.
        component.position = {-16.915f, 32.651f};
        map = &scene.Root().CreateChild("Map").AddComponent<Map>();
        map->map = &component;
        map->myLocation = &component;
        map->markers = &component;
        map->dragAndZoomInertia = &component;
        map->webServices = &component;
        // Over a screen, as it opens in the app.
        Open(assets->linkers.emergencyMenu);
        Open(assets->linkers.selectDestinationMenu);
        screen = &dynamic_cast<SelectDestinationMenu&>(Top());
        // Must come before the frames below, which bring the opening's first lookup. The callback
        // receives the position and text when the select button is pressed.
        screen->Show([this](engine::Vector2 p, std::string text) {
            chosen.push_back({p, std::move(text)});
        });
        scene.RunFrames(2);
    }
    // The map goes before the component it drives.
    ~SelectDestinationMenuTest() override {
        // The component is a member of this class and is destroyed before the scene of the base
        // class. A map left in the scene would hold pointers to a component that is already gone.
        scene.Destroy(map->GetNode());
        scene.RunFrames(1);
        Map::GOOGLE_API_KEY.clear();
    }

    // Answers the request at `index` and lets the waiting routines resume.
    void Answer(size_t index, const std::string& body) {
        // An index with no request throws, so a lookup that was never sent fails the test here.
        component.requests.at(index).answer(body);
        scene.RunFrames(2);
    }
    // The centre lookup of the opening: geocoding, then details.
    void SettleOnHarbourton() {
        Answer(0, Geocoded("harbourton"));
        ASSERT_EQ(component.requests.at(1).service, "details");
        Answer(1, Details("harbourton", "Harbourton", -16.915f, 32.651f));
    }
    // Time passes after the last character too, and a test that measures the pause must count it.
    // Characters are sent as single bytes, so the text has to be ASCII.
    void TypeText(const std::string& text, float secondsBetween) {
        for (char c : text) {
            screen->inputField->Type(std::string(1, c));
            scene.RunFor(secondsBetween);
        }
    }
    size_t Count(const std::string& service) const {
        size_t n = 0;
        for (const auto& request : component.requests) {
            n += request.service == service;
        }
        return n;
    }
    std::vector<std::string> RowTexts() const {
        std::vector<std::string> texts;
        for (engine::Button* row : screen->searchResultsLayout->Rows<engine::Button>()) {
            texts.push_back(row->GetNode().GetComponentInChildren<engine::Text>(true)->GetText());
        }
        return texts;
    }
    // Finds the row by the number in its name and throws when there is none, so a short list shows
    // up as a missing row.
    engine::Button& Row(int i) const {
        for (engine::Button* row : screen->searchResultsLayout->Rows<engine::Button>()) {
            if (row->GetNode().Name() == "DestinationRow_" + std::to_string(i)) {
                return *row;
            }
        }
        throw std::out_of_range("no row " + std::to_string(i));
    }
    std::string FieldText() const { return screen->inputField->GetText(); }
    bool Selectable() const { return screen->selectLocationButton->Interactable(); }

    test::RecordingMap component;
    Map* map = nullptr;
    SelectDestinationMenu* screen = nullptr;
    std::vector<std::pair<engine::Vector2, std::string>> chosen;
    std::optional<engine::InputRouter> router;  // installed by the tests of touches
};

TEST_F(SelectDestinationMenuTest, OpeningCentresOnTheUserAndWritesTheAddressUnderTheCentre) {
    EXPECT_EQ(component.centre, (engine::Vector2{-16.915f, 32.651f}));
    ASSERT_EQ(component.requests.size(), 1u);
    EXPECT_EQ(component.requests[0].service, "geocode");
    // Geocoding is the first of two steps: it yields a place id, and the details request for that
    // id brings the name shown in the field. Until both are answered the place cannot be selected.
    EXPECT_EQ(screen->currentStatus, Status::LoadingAddressByCoordenates);
    EXPECT_EQ(FieldText(), "Loading…");
    EXPECT_FALSE(Selectable());
    SettleOnHarbourton();
    EXPECT_EQ(FieldText(), "Harbourton");
    EXPECT_EQ(screen->currentStatus, Status::OkLocation);
    EXPECT_TRUE(Selectable());
    EXPECT_TRUE(screen->searchIcon->ActiveSelf());
    EXPECT_FALSE(screen->searchLoading->GetNode().ActiveSelf());
    EXPECT_FALSE(screen->searchResultsLayout->GetNode().ActiveSelf());
    // The screen's own texts started no search.
    scene.RunFor(2);
    EXPECT_EQ(Count("autocomplete"), 0u);
}

TEST_F(SelectDestinationMenuTest, TypingStartsOneSearchHalfASecondAfterTheLastKeyAndNotBelowThree) {
    SettleOnHarbourton();
    screen->EditDestination();  // the address gives way, silently
    EXPECT_EQ(FieldText(), "");
    EXPECT_TRUE(screen->inputField->IsFocused());
    // Clearing the field raises no change, so the status still belongs to the address found
    // before.
    EXPECT_EQ(screen->currentStatus, Status::OkLocation);
    // Two letters already switch the status, the spinner and the select button, but the search
    // itself needs three. The screen therefore waits in this state for as long as nothing more is
    // typed.
    TypeText("Po", 0.1f);
    EXPECT_EQ(screen->currentStatus, Status::LoadingAddressesByInputfield);
    EXPECT_TRUE(screen->searchLoading->GetNode().ActiveSelf());
    EXPECT_FALSE(screen->searchIcon->ActiveSelf());
    EXPECT_FALSE(Selectable());
    scene.RunFor(2);
    EXPECT_EQ(Count("autocomplete"), 0u);
    EXPECT_EQ(screen->currentStatus, Status::LoadingAddressesByInputfield);

    TypeText("rto ", 0.2f);  // "Porto " : six letters, each within the pause
    // TypeText has already let 0.2 seconds go by since the last key, so this makes 0.45, just
    // short of the half second. The 0.1 below brings it to 0.55 and the search goes out.
    scene.RunFor(0.25);
    EXPECT_EQ(Count("autocomplete"), 0u);
    scene.RunFor(0.1);
    ASSERT_EQ(Count("autocomplete"), 1u);
    // The text is sent as typed, with its trailing space.
    EXPECT_EQ(component.requests.back().text, "Porto ");
    scene.RunFor(2);
    EXPECT_EQ(Count("autocomplete"), 1u);
}

TEST_F(SelectDestinationMenuTest, ASuggestionMovesTheMapAndWritesItsAddressWithoutANewSearch) {
    SettleOnHarbourton();
    screen->inputField->SetText("Porto");
    // Longer than the half-second pause, so the search is waiting for its answer afterwards.
    scene.RunFor(0.6);
    Answer(component.requests.size() - 1, kTwoPredictions);
    EXPECT_EQ(screen->currentStatus, Status::ChoosingAddress);
    EXPECT_TRUE(screen->searchResultsLayout->GetNode().ActiveSelf());
    EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Porto Novo, Quenby", "Porto Velho, Quenby"}));
    EXPECT_FALSE(Selectable());

    // The count before the press is also the index of the request the press will add, which is how
    // it is answered below.
    const size_t before = component.requests.size();
    Row(1).onClick.Invoke();
    ASSERT_EQ(component.requests.size(), before + 1);
    EXPECT_EQ(component.requests.back().service, "details");
    // A suggestion already carries its place id, so the geocoding step is skipped and the details
    // are asked for directly.
    EXPECT_EQ(component.requests.back().text, "porto-velho");
    Answer(before, Details("porto-velho", "Porto Velho", -16.77f, 32.70f));
    EXPECT_NEAR(component.centre.x, -16.77f, 1e-5);
    EXPECT_NEAR(component.centre.y, 32.70f, 1e-5);
    EXPECT_EQ(FieldText(), "Porto Velho");
    EXPECT_EQ(screen->currentStatus, Status::OkLocation);
    EXPECT_FALSE(screen->searchResultsLayout->GetNode().ActiveSelf());
    // The chosen address has been written into the field by the screen itself. Waiting well past
    // the pause shows that this text is not taken for typing and starts no search.
    scene.RunFor(2);
    EXPECT_EQ(component.requests.size(), before + 1);

    screen->selectLocationButton->onClick.Invoke();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NEAR(chosen[0].first.x, -16.77f, 1e-5);
    EXPECT_EQ(chosen[0].second, "Porto Velho");
    // Selecting also closes the screen, and the closing needs some time before the node is
    // inactive.
    scene.RunFor(1);
    EXPECT_FALSE(screen->GetNode().ActiveSelf());
}

TEST_F(SelectDestinationMenuTest, NoResultListsTheNotFoundRowWhichLooksUpTheCentre) {
    SettleOnHarbourton();
    screen->inputField->SetText("Zzyzx");
    scene.RunFor(0.6);
    Answer(component.requests.size() - 1, kNoResults);
    EXPECT_EQ(RowTexts(), std::vector<std::string>{"No place found"});
    // The row carries this marker in place of a real id. Pressing it must therefore geocode the
    // map centre, not ask for the details of a place called "not found".
    EXPECT_EQ(screen->searchedLocations[0].placeId, "not found");
    EXPECT_EQ(screen->currentStatus, Status::ChoosingAddress);

    const size_t before = component.requests.size();
    Row(0).onClick.Invoke();
    ASSERT_EQ(component.requests.size(), before + 1);
    EXPECT_EQ(component.requests.back().service, "geocode");
    EXPECT_EQ(FieldText(), "Loading…");
    EXPECT_EQ(screen->currentStatus, Status::LoadingAddressByCoordenates);
}

TEST_F(SelectDestinationMenuTest, AMapStopLooksUpTheNewCentreOnceWhileALookupIsPending) {
    SettleOnHarbourton();
    // Moves the centre by hand and then calls the stop callback, as a finished drag would.
    component.centre = {-16.80f, 32.75f};
    ASSERT_EQ(component.onStop.size(), 1u);
    component.onStop[0]();
    component.onStop[0]();  // a second stop while the first lookup runs
    scene.RunFrames(1);
    // One request from the opening plus one for both stops together; the second stop finds a
    // lookup running and adds none.
    EXPECT_EQ(Count("geocode"), 2u);
    EXPECT_EQ(component.requests.back().destination, (engine::Vector2{-16.80f, 32.75f}));
    EXPECT_EQ(FieldText(), "Loading…");
    EXPECT_FALSE(Selectable());

    // The two ways a lookup can fail: geocoding finds nothing, or it gives an id whose details are
    // missing. Both must end in the same note with selection disabled.
    const std::pair<std::string, std::string> answers[] = {
        {kNoResults, "Place without an address"},
        {Geocoded("uplands"), "Place without an address"},  // details then come back empty
    };
    // The first pass answers the lookup left by the stops above, and each pass ends with another
    // stop that provides the lookup for the next. The last one stays unanswered while the typing
    // below is checked.
    for (const auto& [answer, shown] : answers) {
        Answer(component.requests.size() - 1, answer);
        // True only in the second case. After an empty geocoding answer the newest request is
        // still the geocoding one, and there is nothing more to answer.
        if (component.requests.back().service == "details") {
            Answer(component.requests.size() - 1, R"({"status":"NOT_FOUND"})");
        }
        EXPECT_EQ(FieldText(), shown);
        EXPECT_EQ(screen->currentStatus, Status::UnknownLocation);
        EXPECT_FALSE(Selectable());
        component.onStop[0]();
        scene.RunFrames(1);
    }
    // The same note written twice raises no change; typing still searches.
    screen->inputField->Type("Por");
    scene.RunFor(0.6);
    EXPECT_EQ(Count("autocomplete"), 1u);
}

TEST_F(SelectDestinationMenuTest, CoordinatesTypedAsTwoNumbersAreSearchedByCoordinates) {
    SettleOnHarbourton();
    // Longitude comes first, so the text is read as x -16.9 and y 32.65.
    screen->inputField->SetText("-16.9,32.65");
    scene.RunFor(0.6);
    EXPECT_EQ(Count("autocomplete"), 0u);
    // The opening ended with a details request, so a geocoding request in last place has to come
    // from the typed numbers.
    ASSERT_EQ(component.requests.back().service, "geocode");
    EXPECT_NEAR(component.requests.back().destination.x, -16.9f, 1e-6);
    EXPECT_NEAR(component.requests.back().destination.y, 32.65f, 1e-6);
}

TEST_F(SelectDestinationMenuTest, ClosingStopsTheLookupsAndDestroyingClearsTheStopCallbacks) {
    SettleOnHarbourton();
    screen->Close();
    scene.RunFor(1);
    ASSERT_FALSE(screen->GetNode().ActiveSelf());
    const size_t before = component.requests.size();
    // The callback is still registered after closing, so a stop of the map reaches the closed
    // screen and must send nothing. It goes away when the screen is destroyed; otherwise the map
    // would call into a screen that no longer exists.
    component.onStop.at(0)();
    scene.RunFrames(1);
    EXPECT_EQ(component.requests.size(), before);
    scene.Destroy(screen->GetNode());
    scene.RunFrames(1);
    EXPECT_TRUE(component.onStop.empty());
}

TEST_F(SelectDestinationMenuTest, EachChosenPlaceCentresTheMapWithOneSilentMarker) {
    auto& finder = scene.Root().CreateChild("Finder").AddComponent<DestinationFinder>();
    // The second place checks replacement: there must still be one marker, now at the new
    // position.
    for (const engine::Vector2 place : {engine::Vector2{-17.03f, 32.667f}, {-16.774f, 32.7f}}) {
        finder.OnDestinationSelected(place);
        EXPECT_EQ(component.zoom, 15);
        EXPECT_EQ(component.centre, place);
        ASSERT_EQ(component.Count(), 1) << "the earlier choice's marker is gone";
        EXPECT_EQ(component.At(0).Geo_Num, Map::kSilentIndex);
        EXPECT_EQ(component.At(0).GetPosition(), place);
    }
}

TEST_F(SelectDestinationMenuTest, TheFindPlaceButtonMarksTheChosenPlaceInAPictureNoOccurrenceUses) {
    DestinationFinder& finder = SelectDestinationMenuTemplate::AddFindPlaceButton(
        scene.Root().CreateChild("Area"), *screen, 0, *assets->context);
    // The button's template gives this finder a picture, which the marker must carry. It is then
    // compared with the picture of every event kind in the theme, so that a chosen place cannot
    // look like an occurrence.
    finder.OnDestinationSelected({-17.03f, 32.667f});
    ASSERT_EQ(component.Count(), 1);
    const platform::MapMarker& marker = component.At(0);
    EXPECT_EQ(marker.Geo_Num, Map::kSilentIndex);
    ASSERT_TRUE(marker.Texture().has_value());
    EXPECT_EQ(marker.Texture()->name, "MarkerChosenPlace");
    EXPECT_EQ(*marker.Texture(), assets->theme.iconChosenPlace);
    for (const EventTypeImages& kind : assets->theme.eventTypeImages) {
        EXPECT_NE(marker.Texture()->name, kind.texture.name);
    }
}

TEST_F(SelectDestinationMenuTest, OnlyTheSuggestionRowsTakeTouchesNotTheEmptyPartOfTheirBox) {
    SettleOnHarbourton();
    screen->inputField->SetText("Porto");
    scene.RunFor(0.6);
    Answer(component.requests.size() - 1, kTwoPredictions);
    // The rectangles below are read from the layout, and the rows have just been added.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
    const engine::Node& list = screen->searchResultsLayout->GetNode();
    const engine::ScreenRect box = engine::RectResolver::ScreenRectOf(list);
    const engine::ScreenRect row = engine::RectResolver::ScreenRectOf(Row(1).GetNode());
    const float middle = box.x + box.width / 2;
    const engine::Vector2 onRow{middle, row.y + row.height / 2};
    // Halfway between the bottom of the last row and the bottom of the box. With a row from 300 to
    // 380 and a box ending at 600 this is 490. The assertion on the box guards the case where the
    // rows leave no empty part.
    const engine::Vector2 belowRows{middle, (row.y + row.height + box.y + box.height) / 2};
    ASSERT_TRUE(box.Contains(belowRows));
    EXPECT_TRUE(test::PointProbe::Reaches(scene.Root(), onRow, Row(1).GetNode()));
    EXPECT_FALSE(test::PointProbe::Reaches(scene.Root(), belowRows, list));

    // Through the router: a drag from the empty part leaves the list where
    // it is, one from a row drags it.
    router.emplace(scene).Install();
    const engine::Node& content = *screen->searchResultsLayout->scroll->content;
    const float top = content.Rect().anchoredPosition.y;
    // Moves the finger up by 200 units in five steps of 40, a frame apart, each measured from the
    // starting point; y shrinks because the screen counts from the top. The finger stays down at
    // the end, so the caller must queue the release before the next drag.
    const auto dragUp = [this](engine::Vector2 from) {
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Down, from});
        scene.RunFrames(1);
        for (int i = 1; i <= 5; ++i) {
            scene.GetInput().QueuePointer(
                {0, engine::PointerPhase::Move, from - engine::Vector2{0, 40.0f * i}});
            scene.RunFrames(1);
        }
    };
    dragUp(belowRows);
    EXPECT_EQ(content.Rect().anchoredPosition.y, top);
    scene.GetInput().QueuePointer({0, engine::PointerPhase::Up, belowRows});
    scene.RunFrames(1);
    dragUp(onRow);
    // Checked while the finger is still down, so that movement after the release plays no part.
    // Content that goes up has a larger y.
    EXPECT_GT(content.Rect().anchoredPosition.y, top);
    scene.GetInput().QueuePointer({0, engine::PointerPhase::Up, onRow});
    scene.RunFrames(1);
}

}  // namespace
}  // namespace halden
