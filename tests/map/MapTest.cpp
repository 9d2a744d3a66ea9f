// The map wrapper against a recording map component: its start settings,
// the refresh nudge, the user position and its fallback, markers and their
// taps, the three searches with their shared completion flag, and the route.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "map/Map.h"
#include "platform/EncodedPolyline.h"
#include "support/RecordingMap.h"

namespace halden {
namespace {

using Places = std::optional<std::vector<MapPlace>>;

// Tests the wrapper with one RecordingMap standing in for all five parts it talks to, so whatever
// Map sets or asks for can be read back from a single object. The constructor wires the parts
// before the first frame, and each test starts with the start settings applied. Lookups leave
// entries in component.requests; a test answers one by index, and the waiting routine then reads
// the body and calls back. Positions hold the longitude in x and the latitude in y.
class MapTest : public ::testing::Test {
  protected:
    MapTest() {
        // The key is static and outlives the fixture, so the destructor clears it again for the
        // tests that follow.
        Map::GOOGLE_API_KEY = "test-key";
        component.defaultTexture = engine::Sprite{"MarkerOther", "marker.svg", 80, 96};
        map = &scene.Root().CreateChild("Map").AddComponent<Map>();
        map->map = &component;
        map->myLocation = &component;
        map->markers = &component;
        map->dragAndZoomInertia = &component;
        map->webServices = &component;
        // Comes after the wiring, because the start settings go to the component through these
        // pointers.
        scene.RunFrames(1);
    }
    ~MapTest() override { Map::GOOGLE_API_KEY.clear(); }

    // Answers the request at `index` and lets the waiting routines resume.
    void Answer(size_t index, const std::string& body) {
        // The index counts from the last requests.clear(). at() throws when no such request was
        // made, so a missing request fails the test instead of reading past the end.
        component.requests.at(index).answer(body);
        scene.RunFrames(2);
    }

    engine::Scene scene;
    test::RecordingMap component;
    Map* map = nullptr;
    std::vector<std::string> warnings;
    // Members are built before the constructor body runs, so warnings from the first frame are
    // caught as well. Other levels are dropped here.
    engine::LogSubscription log{[this](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) {
            warnings.push_back(text);
        }
    }};
};

TEST_F(MapTest, StartSetsTheRangesZoomAndCentreAndPublishesItself) {
    EXPECT_EQ(component.zoomRange.minimum, 9);
    EXPECT_EQ(component.zoomRange.maximum, 18);
    EXPECT_EQ(component.zoomRange.lowerLimit, 1);
    EXPECT_FLOAT_EQ(component.zoomRange.upperLimit, 20.999f);
    EXPECT_EQ(component.positionRange.minLatitude, 32);
    EXPECT_EQ(component.positionRange.maxLatitude, 33);
    EXPECT_EQ(component.positionRange.minLongitude, -18);
    EXPECT_EQ(component.positionRange.maxLongitude, -15);
    // The start zoom is the lower end of the allowed range, and the start centre lies within the
    // position range checked above.
    EXPECT_EQ(component.zoom, 9);
    EXPECT_EQ(component.centre, (engine::Vector2{-16.807f, 32.9808f}));
    EXPECT_EQ(Map::Instance.Get(), map);
    // From here on map points to a removed component, so only Instance is read.
    scene.Destroy(map->GetNode());
    scene.RunFrames(1);
    EXPECT_EQ(Map::Instance.Get(), nullptr);
}

TEST_F(MapTest, MapTypesAreTheComponentsIdentifiers) {
    const std::pair<MapType, const char*> cases[] = {{MapType::terrain, "google.terrain"},
                                                     {MapType::satellite, "google.satellite"},
                                                     {MapType::relief, "google.relief"}};
    for (const auto& [type, identifier] : cases) {
        map->ChangeMapType(type);
        EXPECT_EQ(component.mapType, identifier);
    }
}

TEST_F(MapTest, TwoRefreshesLeaveTheCentreWhereItWas) {
    map->GoToTheseCoordinates({-16.9f, 32.7f});
    map->RefreshMap();
    // The first refresh moves the centre by -0.00001 in x and sets updateMap; the second adds the
    // same amount and clears it. The flag tells which half is due, so an odd number of refreshes
    // leaves the centre shifted. At this size EXPECT_FLOAT_EQ forgives less than 0.00001, so a
    // refresh that did nothing would fail.
    EXPECT_FLOAT_EQ(component.centre.x, -16.9f - 0.00001f);
    EXPECT_TRUE(map->updateMap);
    map->RefreshMap();
    EXPECT_FLOAT_EQ(component.centre.x, -16.9f);
    EXPECT_FLOAT_EQ(component.centre.y, 32.7f);
    EXPECT_FALSE(map->updateMap);
}

TEST_F(MapTest, BeforeAFixTheMapStaysAndThePositionFallsBack) {
    // Moves away from the start centre first, so that staying put can be told from a return to the
    // start.
    map->GoToTheseCoordinates({-16.8f, 32.75f});
    map->GoToMyLocation();
    EXPECT_EQ(component.centre, (engine::Vector2{-16.8f, 32.75f}));
    EXPECT_FALSE(map->IsMyLocationValid());
    // Only FindMyPosition uses the fallback point. GoToMyLocation leaves the centre alone without
    // a fix, so the two disagree until a position arrives.
    EXPECT_EQ(map->FindMyPosition(), (engine::Vector2{-16.927f, 32.658f}));

    component.position = {-16.91f, 32.65f};
    EXPECT_TRUE(map->IsMyLocationValid());
    map->GoToMyLocation();
    EXPECT_EQ(component.centre, component.position);
    EXPECT_EQ(map->FindMyPosition(), component.position);
    map->FollowMyLocation(true);
    EXPECT_TRUE(component.follows);
}

TEST_F(MapTest, OnMapStopAddsOrClearsEveryCallback) {
    int calls = 0;
    map->OnMapStop([&] { ++calls; }, true);
    component.AddOnStop([&] { ++calls; });  // another screen's
    EXPECT_EQ(component.onStop.size(), 2u);
    // With false the callback passed in is ignored and the whole list is emptied, including
    // callbacks that other screens added directly to the component.
    map->OnMapStop([&] { calls += 100; }, false);
    EXPECT_TRUE(component.onStop.empty());
    // Neither adding nor clearing runs a callback.
    EXPECT_EQ(calls, 0);
}

TEST_F(MapTest, MarkersCarryTheirIndexAndTheDefaultTexture) {
    platform::MapMarker* own =
        map->CreateMarker({-16.9f, 32.7f}, engine::Sprite{"MarkerFire", "fire.svg", 80, 96}, 4);
    // Without a sprite the marker takes the component's default texture, which the fixture sets to
    // MarkerOther.
    platform::MapMarker* plain = map->CreateMarker({-16.8f, 32.7f}, std::nullopt, 5);
    platform::MapMarker* bubble = map->CreateMarker_UiBubble({-16.7f, 32.7f});
    EXPECT_EQ(own->Geo_Num, 4);
    EXPECT_EQ(own->Texture()->name, "MarkerFire");
    EXPECT_EQ(plain->Texture()->name, "MarkerOther");
    // The bubble's marker takes no index from the caller; CreateMarker_UiBubble gives it this
    // fixed one.
    EXPECT_EQ(bubble->Geo_Num, -2017);
    EXPECT_EQ(bubble->Texture()->name, "MarkerOther");
    EXPECT_TRUE(own->Label().empty());

    // Takes no marker as argument: with three on the map, the second one created moves.
    map->Update_Marker({-16.5f, 32.5f});
    EXPECT_EQ(plain->GetPosition(), (engine::Vector2{-16.5f, 32.5f}));
    map->Remove_Marker(own);
    // Removing null is allowed and changes nothing, so the count drops from three to two.
    map->Remove_Marker(nullptr);
    EXPECT_EQ(component.Count(), 2);
}

TEST_F(MapTest, UpdateMarkerNeedsTwoMarkers) {
    platform::MapMarker* only = map->CreateMarker({-16.9f, 32.7f}, std::nullopt, 1);
    // With a single marker there is none to update, and the call returns without touching the one
    // that exists.
    map->Update_Marker({-16.5f, 32.5f});
    EXPECT_EQ(only->GetPosition(), (engine::Vector2{-16.9f, 32.7f}));
}

TEST_F(MapTest, ATappedMarkerReachesSelectPointer) {
    std::vector<int> selected;
    map->GeoPoint_clicked(3);  // nobody listens yet: nothing happens
    // The tap on 3 came before this assignment and is dropped, not kept for later, so only 7
    // arrives.
    map->SelectPointer = [&](int index) { selected.push_back(index); };
    map->GeoPoint_clicked(7);
    EXPECT_EQ(selected, std::vector<int>{7});
}

TEST_F(MapTest, AddressesAreSearchedByCoordinatesOrByText) {
    struct Case {
        std::string text;
        std::string service;
        engine::Vector2 position;
    };
    // A text counts as coordinates when it has exactly two parts around a comma and both are
    // numbers that fit a float; blanks around them are allowed. The longitude comes first. A third
    // part, an empty part, a word, or 1e39, which is above the float maximum of about 3.4e38,
    // makes it a text search.
    const Case cases[] = {
        {"-16.9,32.65", "geocode", {-16.9f, 32.65f}},
        {" -16.9 , 32.65 ", "geocode", {-16.9f, 32.65f}},
        {"Harbourton", "autocomplete", {}},
        {"-16.9,32.65,1", "autocomplete", {}},
        {"Rua Direita, 12", "autocomplete", {}},
        {"-16.9,", "autocomplete", {}},
        {"1e39,2", "autocomplete", {}},
    };
    for (const Case& c : cases) {
        component.requests.clear();
        // A null callback is accepted and the request still goes out.
        map->SearchAddresses(c.text, nullptr);
        ASSERT_EQ(component.requests.size(), 1u) << c.text;
        EXPECT_EQ(component.requests[0].service, c.service) << c.text;
        EXPECT_EQ(component.requests[0].key, "test-key");
        if (c.service == "geocode") {
            EXPECT_EQ(component.requests[0].destination, c.position) << c.text;
        } else {
            // The text is passed on unchanged.
            EXPECT_EQ(component.requests[0].text, c.text);
        }
    }
}

TEST_F(MapTest, ATextSearchReportsItsPredictionsInOrder) {
    Places got;
    bool called = false;
    map->SearchAddresses("Porto", [&](Places places) {
        called = true;
        got = std::move(places);
    });
    // Frames without an answer must not end the wait with an empty result.
    scene.RunFrames(3);
    EXPECT_FALSE(called);  // waits for the answer
    Answer(0, R"({"status":"OK","predictions":[
        {"place_id":"p1","description":"Porto Novo"},
        {"place_id":"p2","description":"Cais do Porto Exterior"}]})");
    ASSERT_TRUE(called);
    ASSERT_TRUE(got.has_value());
    // Predictions carry no position, so coordenates keeps its default. GetAddressInfo with the
    // place id is the way to get one.
    EXPECT_EQ(*got, (std::vector<MapPlace>{{"p1", "Porto Novo", {}},
                                           {"p2", "Cais do Porto Exterior", {}}}));
}

TEST_F(MapTest, ASearchWithoutResultsCallsBackWithNoArray) {
    // A status other than OK, an OK with an empty list, an empty body and a body that is not JSON
    // all end the same way: the callback runs and gets nullopt, not an empty vector.
    const std::string answers[] = {R"({"status":"ZERO_RESULTS","predictions":[]})",
                                   R"({"status":"OK","predictions":[]})",
                                   R"({"status":"REQUEST_DENIED"})", "", "not json"};
    for (const std::string& answer : answers) {
        component.requests.clear();
        bool called = false;
        // Starts as an empty vector that is present, so a nullopt afterwards can only come from
        // the callback.
        Places got = std::vector<MapPlace>{};
        map->SearchAddresses("nowhere", [&](Places places) {
            called = true;
            got = std::move(places);
        });
        Answer(0, answer);
        EXPECT_TRUE(called) << answer;
        EXPECT_FALSE(got.has_value()) << answer;
    }
}

// A screen can ask while another screen hides the map (a delayed search, a
// lookup after the map stopped); it gets "nothing found", never an error.
TEST_F(MapTest, AHiddenMapAnswersEveryLookupWithNothing) {
    map->GetNode().SetActive(false);
    std::vector<std::string> errors;
    // The fixture's subscription keeps warnings only, so errors need one of their own.
    engine::LogSubscription errorLog{[&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) {
            errors.push_back(text);
        }
    }};
    int calls = 0;
    Places got = std::vector<MapPlace>{};
    std::optional<MapPlace> place;
    map->SearchAddresses("Porto", [&](Places places) { ++calls, got = std::move(places); });
    // No frame has run since the call: on a hidden map the callback is called before the lookup
    // returns.
    EXPECT_FALSE(got.has_value());
    got = std::vector<MapPlace>{};
    map->SearchAddresses("-16.9,32.65", [&](Places places) { ++calls, got = std::move(places); });
    EXPECT_FALSE(got.has_value());
    map->GetAddressInfo("quenby-porto-novo", [&](MapPlace found) { ++calls, place = found; });
    EXPECT_EQ(place, MapPlace{});
    // Without a callback the lookup still warns, hence four warnings below but three calls.
    map->SearchAddresses("Porto", nullptr);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(component.requests.empty());
    // errors.front() is evaluated only when the check fails, so it is never called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(warnings.size(), 4u);
}

TEST_F(MapTest, ACoordinateSearchReportsNamesAndPositions) {
    Places got;
    map->SearchAddressesByCoordenates({-16.91f, 32.65f},
                                      [&](Places places) { got = std::move(places); });
    Answer(0, R"({"status":"OK","results":[{"place_id":"h","formatted_address":"Harbourton",
        "geometry":{"location":{"lat":32.651,"lng":-16.915}}}]})");
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ((*got)[0].placeId, "h");
    EXPECT_EQ((*got)[0].addressName, "Harbourton");
    // lng goes to x and lat to y, the reverse of their order in the answer.
    EXPECT_FLOAT_EQ((*got)[0].coordenates.x, -16.915f);
    EXPECT_FLOAT_EQ((*got)[0].coordenates.y, 32.651f);
}

TEST_F(MapTest, PlaceDetailsReadTheSingleResultOrGiveAnEmptyPlace) {
    std::optional<MapPlace> got;
    map->GetAddressInfo("quenby-porto-novo", [&](MapPlace place) { got = std::move(place); });
    EXPECT_EQ(component.requests[0].service, "details");
    EXPECT_EQ(component.requests[0].text, "quenby-porto-novo");
    Answer(0, R"({"status":"OK","result":{"place_id":"quenby-porto-novo","name":"Porto Novo",
        "geometry":{"location":{"lat":32.7,"lng":-16.774}}}})");
    ASSERT_TRUE(got.has_value());
    // Details take the name from "name", coordinate searches from "formatted_address" and text
    // searches from "description".
    EXPECT_EQ(got->addressName, "Porto Novo");
    EXPECT_FLOAT_EQ(got->coordenates.x, -16.774f);

    // Emptied so that the value checked next can only come from the second callback.
    got.reset();
    map->GetAddressInfo("nothing", [&](MapPlace place) { got = std::move(place); });
    // The requests were not cleared, so the second one has index 1. A failed lookup hands over a
    // default MapPlace, where the searches hand over nullopt.
    Answer(1, R"({"status":"NOT_FOUND"})");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, MapPlace{});
}

TEST_F(MapTest, TheFirstAnswerReleasesEveryWaitingSearch) {
    std::vector<std::string> order;
    Places text, coordinates;
    map->SearchAddresses("Porto", [&](Places places) {
        order.push_back("text");
        text = std::move(places);
    });
    map->SearchAddressesByCoordenates({-16.9f, 32.7f}, [&](Places places) {
        order.push_back("coordinates");
        coordinates = std::move(places);
    });
    // Only the coordinate search is answered, yet both routines resume, because they wait on one
    // shared flag and read one shared result. The text search therefore reports Vale Fundo, a
    // place it did not ask for, and overlapping searches cannot rely on getting their own places.
    Answer(1, R"({"status":"OK","results":[{"place_id":"g","formatted_address":"Vale Fundo",
        "geometry":{"location":{"lat":32.73,"lng":-16.97}}}]})");
    // Checks that both callbacks ran; which came first is left open.
    ASSERT_EQ(order.size(), 2u);
    ASSERT_TRUE(text && coordinates);
    EXPECT_EQ((*text)[0].placeId, "g");  // what was stored when it resumed
    EXPECT_EQ((*coordinates)[0].placeId, "g");
}

TEST_F(MapTest, ARouteIsDrawnAndTimedOrOnlyTimed) {
    const std::vector<engine::Vector2> path{
        {-16.915f, 32.651f}, {-16.86f, 32.668f}, {-16.774f, 32.7f}};
    // The time of a route is the sum over its legs: 600 + 125 = 725 s.
    const std::string answer = R"({"status":"OK","routes":[{"overview_polyline":{"points":")" +
                               platform::EncodedPolyline::Encode(path) +
                               R"("},"legs":[{"duration":{"value":600},"distance":{"value":9000}},
        {"duration":{"value":125},"distance":{"value":1000}}]}]})";
    // Both rounds get the same answer. The time is reported either way, and draw decides only
    // whether a line is added.
    for (const bool draw : {true, false}) {
        component.lines.clear();
        component.requests.clear();
        // The route starts at the user's position, so one is set here to be found again as the
        // origin.
        component.position = {-16.915f, 32.651f};
        std::vector<int> seconds;
        map->StartFindBestRoute(draw, {-16.774f, 32.7f}, [&](int s) { seconds.push_back(s); });
        ASSERT_EQ(component.requests.size(), 1u);
        EXPECT_EQ(component.requests[0].service, "directions");
        EXPECT_EQ(component.requests[0].origin, component.position);
        EXPECT_EQ(component.requests[0].destination, (engine::Vector2{-16.774f, 32.7f}));
        Answer(0, answer);
        EXPECT_EQ(seconds, std::vector<int>{725});
        if (draw) {
            ASSERT_EQ(component.lines.size(), 1u);
            EXPECT_EQ(component.lines[0].points.size(), 3u);
            EXPECT_FLOAT_EQ(component.lines[0].points[2].x, -16.774f);
            EXPECT_EQ(component.lines[0].color, (engine::Color{0, 0, 1, 1}));
            EXPECT_EQ(component.lines[0].width, 3);
            map->ClearMapp();
            EXPECT_TRUE(component.lines.empty());
        } else {
            EXPECT_TRUE(component.lines.empty());
        }
    }
}

TEST_F(MapTest, ARouteWithoutRoutesDoesNothingAndAMissingKeyIsWarnedOf) {
    // The constructor has already set a key, so it has to be taken away here. The warning does not
    // stop the request.
    Map::GOOGLE_API_KEY.clear();
    bool timed = false;
    map->StartFindBestRoute(true, {-16.774f, 32.7f}, [&](int) { timed = true; });
    EXPECT_EQ(warnings, std::vector<std::string>{"Please specify Google API Key"});
    ASSERT_EQ(component.requests.size(), 1u);  // sent all the same
    Answer(0, R"({"status":"ZERO_RESULTS","routes":[]})");
    // Without a route the callback is not called at all, unlike the searches, which call back with
    // nothing. A caller must not wait for it.
    EXPECT_FALSE(timed);
    EXPECT_TRUE(component.lines.empty());
}

}  // namespace
}  // namespace halden
