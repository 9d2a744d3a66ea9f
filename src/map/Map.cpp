// The app's single map view.
#include "map/Map.h"

#include <charconv>
#include <cmath>

#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "platform/EncodedPolyline.h"
#include "platform/MapInertia.h"
#include "platform/MapLocation.h"
#include "platform/MapMarkerManager.h"
#include "platform/MapServiceReader.h"
#include "platform/MapView.h"
#include "platform/MapWebServices.h"
#include "platform/Settings.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

// Tells a real position from the (0, 0) of one not yet known. The squared length is compared, so
// the limit is 0.00001 from the origin; (32.65, -16.9) gives about 1352 and passes.
bool IsFixed(engine::Vector2 position) {
    return position.x * position.x + position.y * position.y >= 1e-10f;
}

std::optional<float> ReadNumber(std::string_view text) {
    text = TextEdits::Trimmed(text);
    // std::from_chars accepts neither a leading plus nor leading spaces, so both are removed
    // first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "32.6" is read, "32a" is refused because the reading stops
    // before its end. from_chars also accepts "inf" and "nan", which the finite test turns away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void Map::Awake() {
    // A key that is already set is kept; the setting is read only when there is none.
    if (GOOGLE_API_KEY.empty()) {
        GOOGLE_API_KEY = platform::Settings::Get("HALDEN_MAPS_API_KEY");
    }
    Instance = engine::Weak<Map>(*this);
}

// Called from Start, so a component missing in the scene fails there with the object's name. The
// other methods use these pointers without a test of their own and count on Start having run.
void Map::Require() const {
    if (!map || !myLocation || !markers || !dragAndZoomInertia || !webServices) {
        throw engine::MissingReferenceError("Map of " + Name() +
                                            " is not wired to its map component");
    }
}

void Map::Start() {
    Require();
    // The limits go in before the zoom and the centre, so the first view is already set under
    // them.
    map->SetZoomRange({kMinZoom, kMaxZoom, kLowerZoomLimit, kUpperZoomLimit});
    map->SetPositionRange({32, 33, -18, -15});
    map->SetZoom(kStartZoom);
    map->SetPosition(kStartCentre);
}

void Map::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = {};
    }
}

void Map::SetZoom(int _zoom) {
    map->SetZoom(_zoom);
}

void Map::GoToTheseCoordinates(engine::Vector2 coordenates) {
    map->SetPosition(coordenates);
}

engine::Vector2 Map::GetMapLocationCoordenates() const {
    return map->GetPosition();
}

void Map::ChangeMapType(MapType mapType) {
    map->SetMapType("google." + std::string(MapTypeName(mapType)));
}

// Moving the centre makes the component draw the markers again.
void Map::RefreshMap() {
    engine::Vector2 centre = map->GetPosition();
    // The direction changes with each call, so two refreshes bring the centre back and repeated
    // ones don't make the map drift.
    centre.x += updateMap ? kRefreshNudge : -kRefreshNudge;
    map->SetPosition(centre);
    updateMap = !updateMap;
}

void Map::Redraw_Map() {
    map->Redraw();
}

// With `OnEnable` false `action` is ignored, and since ClearOnStop takes no argument, one handler
// can't be singled out for removal.
void Map::OnMapStop(std::function<void()> action, bool OnEnable) {
    if (OnEnable) {
        dragAndZoomInertia->AddOnStop(std::move(action));
    } else {
        dragAndZoomInertia->ClearOnStop();
    }
}

bool Map::IsMyLocationValid() const {
    return IsFixed(myLocation->Position());
}

void Map::GoToMyLocation() {
    if (IsMyLocationValid()) {
        map->SetPosition(myLocation->Position());
    }
}

// Gives a usable point in every case, the fallback while the device's position is unknown;
// GoToMyLocation leaves the map where it is instead.
engine::Vector2 Map::FindMyPosition() const {
    return IsMyLocationValid() ? myLocation->Position() : kFallbackPosition;
}

void Map::FollowMyLocation(bool follow) {
    myLocation->SetFollow(follow);
}

// The marker is made by the marker manager, and the pointer only refers to it. It is given back
// through Remove_Marker, after which the caller should no longer use it.
platform::MapMarker* Map::CreateMarker(engine::Vector2 Localization,
                                       std::optional<engine::Sprite> Image, int index) {
    if (!Image) {
        Image = markers->DefaultTexture();
    }
    return &markers->Create(Localization, std::move(Image), "", index);
}

// Takes no index from the caller: the marker gets kSilentIndex in the place where CreateMarker
// puts an occurrence's number.
platform::MapMarker* Map::CreateMarker_UiBubble(engine::Vector2 Localization) {
    return &markers->Create(Localization, markers->DefaultTexture(), "", kSilentIndex);
}

void Map::Remove_Marker(platform::MapMarker* marker) {
    // Null is accepted and does nothing, so a caller needn't check whether it has placed a marker
    // yet.
    if (marker) {
        markers->Remove(*marker);
    }
}

void Map::Update_Marker(engine::Vector2 newPosition) {
    // Moves the second marker in the manager's list, whichever that is, so the result depends on
    // the order in which markers were created and removed. With fewer than two nothing happens.
    if (markers->Count() >= 2) {
        markers->At(1).SetPosition(newPosition);
    }
}

void Map::GeoPoint_clicked(int index) {
    if (SelectPointer) {
        SelectPointer(index);
    }
}

std::optional<engine::Vector2> Map::ReadCoordinates(const std::string& address) {
    // Exactly one comma with a number on each side counts as coordinates: "32.65, -16.9" gives
    // (32.65, -16.9). "Street, 5" fails on its first half and "A, 5, B" on its second comma, and
    // both are then searched as text.
    const std::size_t comma = address.find(',');
    if (comma == std::string::npos || address.find(',', comma + 1) != std::string::npos) {
        return std::nullopt;
    }
    const auto x = ReadNumber(std::string_view(address).substr(0, comma));
    const auto y = ReadNumber(std::string_view(address).substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return engine::Vector2{*x, *y};
}

// A map hidden under another screen cannot run the routine a lookup waits in.
// It answers at once as a lookup that found nothing, so a screen that asked
// (a delayed search, a lookup after the map stopped) is never left waiting.
template <typename Done, typename Nothing>
bool Map::HiddenAnswersNothing(const Done& done, Nothing nothing) {
    if (GetNode().ActiveInHierarchy()) {
        return false;
    }
    engine::Log::Warning("The map is hidden; a lookup asked of it found nothing");
    // The answer is given inside the asking call, before it returns, so a caller must have its own
    // state ready before it asks.
    if (done) {
        done(std::move(nothing));
    }
    return true;
}

void Map::SearchAddresses(const std::string& address, SearchComplete OnGoogleAPISearchComplete) {
    // Coordinates typed as an address go to the coordinate search, which makes the hidden test
    // itself; that is why the test here comes after this branch.
    if (const auto coordinates = ReadCoordinates(address)) {
        SearchAddressesByCoordenates(*coordinates, std::move(OnGoogleAPISearchComplete));
        return;
    }
    if (HiddenAnswersNothing(OnGoogleAPISearchComplete, std::optional<std::vector<MapPlace>>())) {
        return;
    }
    StartCoroutine(TextSearch(address, std::move(OnGoogleAPISearchComplete)));
}

// The address and the callback are taken by value because the routine outlives the call that
// started it; a reference could point to a text already gone by the time it resumes.
engine::Routine Map::TextSearch(std::string address, SearchComplete done) {
    // Cleared before the request is sent: a flag left true by an earlier lookup would end the wait
    // at once and hand over the earlier results.
    resultsCompleted = false;
    // The callback holds a weak reference, so a response that arrives after the map is destroyed
    // is dropped.
    webServices->FindAutocomplete(GOOGLE_API_KEY, address,
                                  [weak = engine::Weak<Map>(*this)](const std::string& response) {
                                      if (Map* self = weak.Get()) {
                                          self->GoogleAPI_SearchComplete(response);
                                      }
                                  });
    co_await engine::WaitUntil{[this] { return resultsCompleted; }};
    if (done) {
        done(searchResults);
    }
}

// Answers through the same callback type and the same stored results as the text search, so a
// screen can treat both alike.
void Map::SearchAddressesByCoordenates(engine::Vector2 coordenates,
                                       SearchComplete OnGoogleAPISearchComplete) {
    if (HiddenAnswersNothing(OnGoogleAPISearchComplete, std::optional<std::vector<MapPlace>>())) {
        return;
    }
    StartCoroutine(CoordinateSearch(coordenates, std::move(OnGoogleAPISearchComplete)));
}

engine::Routine Map::CoordinateSearch(engine::Vector2 coordenates, SearchComplete done) {
    resultsCompleted = false;
    webServices->FindLocationName(GOOGLE_API_KEY, coordenates,
                                  [weak = engine::Weak<Map>(*this)](const std::string& response) {
                                      if (Map* self = weak.Get()) {
                                          self->GoogleAPI_CoordenatesSearchComplete(response);
                                      }
                                  });
    co_await engine::WaitUntil{[this] { return resultsCompleted; }};
    if (done) {
        done(searchResults);
    }
}

void Map::GetAddressInfo(const std::string& placeId, InfoComplete OnGoogleAPIGetInfoComplete) {
    // An empty MapPlace is also what GoogleAPI_PlaceIDComplete stores when the service returns no
    // result, so the asker needs one test for both.
    if (HiddenAnswersNothing(OnGoogleAPIGetInfoComplete, MapPlace{})) {
        return;
    }
    StartCoroutine(InfoSearch(placeId, std::move(OnGoogleAPIGetInfoComplete)));
}

engine::Routine Map::InfoSearch(std::string placeId, InfoComplete done) {
    resultsCompleted = false;
    webServices->FindPlaceDetails(GOOGLE_API_KEY, placeId,
                                  [weak = engine::Weak<Map>(*this)](const std::string& response) {
                                      if (Map* self = weak.Get()) {
                                          self->GoogleAPI_PlaceIDComplete(response);
                                      }
                                  });
    co_await engine::WaitUntil{[this] { return resultsCompleted; }};
    if (done) {
        done(mapPlace);
    }
}

// No places becomes an empty optional, so a list that is present has at least one entry and its
// first can be read without a size test.
std::optional<std::vector<MapPlace>> Map::PlacesOf(std::vector<MapPlace> places) {
    if (places.empty()) {
        return std::nullopt;
    }
    return places;
}

void Map::GoogleAPI_SearchComplete(const std::string& response) {
    // Set for every response, even one without places, since the waiting routine goes on only when
    // this flag is true.
    resultsCompleted = true;
    std::vector<MapPlace> places;
    for (auto& prediction : platform::MapServiceReader::ReadAutocomplete(response)) {
        // A prediction brings an id and a description but no position, so the location is left at
        // its default; GetAddressInfo with the id looks it up.
        places.push_back({std::move(prediction.placeId), std::move(prediction.description), {}});
    }
    searchResults = PlacesOf(std::move(places));
}

void Map::GoogleAPI_CoordenatesSearchComplete(const std::string& response) {
    resultsCompleted = true;
    std::vector<MapPlace> places;
    for (auto& result : platform::MapServiceReader::ReadLocations(response)) {
        // Unlike a prediction, a result of this lookup already has its location.
        places.push_back({std::move(result.placeId), std::move(result.name), result.location});
    }
    searchResults = PlacesOf(std::move(places));
}

void Map::GoogleAPI_PlaceIDComplete(const std::string& response) {
    resultsCompleted = true;
    auto results = platform::MapServiceReader::ReadLocations(response);
    // Only the first result is used. With none the stored place is reset, so that the details of
    // an earlier lookup aren't handed over again.
    mapPlace = results.empty()
                   ? MapPlace{}
                   : MapPlace{std::move(results.front().placeId), std::move(results.front().name),
                              results.front().location};
}

void Map::StartFindBestRoute(bool drawRouteMap, engine::Vector2 goToCoordenates,
                             std::function<void(int)> action) {
    // The callback and the drawing choice are kept in members, where OnGoogleDirectionsComplete
    // finds them when the response comes.
    GetHowMuchTime = std::move(action);
    drawInMap = drawRouteMap;
    if (GOOGLE_API_KEY.empty()) {
        engine::Log::Warning("Please specify Google API Key");
    }
    // This request needs no hidden test: the response is handled straight in the callback, with no
    // routine to wait in.
    webServices->FindDirection(GOOGLE_API_KEY, myLocation->Position(), goToCoordenates,
                               [weak = engine::Weak<Map>(*this)](const std::string& response) {
                                   if (Map* self = weak.Get()) {
                                       self->OnGoogleDirectionsComplete(response);
                                   }
                               });
}

void Map::OnGoogleDirectionsComplete(const std::string& response) {
    const auto routes = platform::MapServiceReader::ReadDirections(response);
    // Without a route nothing is drawn and the time callback isn't called, so a caller can't count
    // on an answer.
    if (routes.empty()) {
        return;
    }
    const platform::MapRoute& route = routes.front();
    if (drawInMap) {
        // The line is decoded from the route's overview and drawn in opaque blue. It is added to
        // the drawings already on the map; earlier ones stay until ClearMapp is called.
        map->AddPolyline({platform::EncodedPolyline::Decode(route.overviewPolyline),
                          engine::Color{0, 0, 1, 1}, kRouteWidth});
    }
    // A route's time is the sum of its legs: 600 and 300 seconds give 900. The sum is kept in a
    // wider type and capped at INT32_MAX, because the callback takes an int.
    long long seconds = 0;
    for (const platform::MapRouteLeg& leg : route.legs) {
        seconds += leg.durationSeconds;
    }
    if (GetHowMuchTime) {
        GetHowMuchTime(static_cast<int>(std::min<long long>(seconds, INT32_MAX)));
    }
}

void Map::ClearMapp() {
    // Asks for the removal of one drawing per call, so several routes drawn one after another need
    // as many calls.
    map->RemoveFirstDrawing();
}

}  // namespace halden
