// The app's single map view: it wraps the map component (view, markers,
// location service, inertia, web services) and gives the screens centre and
// zoom, map type, markers whose taps come back as an index, a refresh
// nudge, searches by text, by coordinates and by place id, the user's
// position with a fallback, and a route with its travel time.
//
// The three searches share one completion flag and the result fields: a
// search started while another is pending clears the flag again; the first
// answer to arrive releases every waiting search, and each reports what is
// stored at that moment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "engine/Weak.h"
#include "map/MapPlace.h"
#include "map/MapType.h"

namespace halden::platform {
class MapInertia;
class MapLocation;
class MapMarker;
class MapMarkerManager;
class MapView;
class MapWebServices;
}  // namespace halden::platform

namespace halden {

class Map : public engine::Component {
  public:
    using SearchComplete = std::function<void(std::optional<std::vector<MapPlace>>)>;
    using InfoComplete = std::function<void(MapPlace)>;

    // The maps platform key sent with every web-service request; the build's
    // setting, read when the first map comes to life.
    static inline std::string GOOGLE_API_KEY;
    static inline engine::Weak<Map> Instance;

    static constexpr int kMinZoom = 9;
    static constexpr int kMaxZoom = 18;
    static constexpr float kLowerZoomLimit = 1;
    static constexpr float kUpperZoomLimit = 20.999f;
    static constexpr int kStartZoom = 9;
    static constexpr engine::Vector2 kStartCentre{-16.807f, 32.9808f};
    static constexpr engine::Vector2 kFallbackPosition{-16.927f, 32.658f};
    static constexpr float kRefreshNudge = 0.00001f;
    static constexpr float kRouteWidth = 3;
    static constexpr int kSilentIndex = -2017;

    // Scene data.
    std::optional<engine::Sprite> defaultPicture;
    platform::MapView* map = nullptr;
    platform::MapLocation* myLocation = nullptr;
    platform::MapMarkerManager* markers = nullptr;
    platform::MapInertia* dragAndZoomInertia = nullptr;
    platform::MapWebServices* webServices = nullptr;

    std::function<void(int)> GetHowMuchTime;
    bool drawInMap = false;
    bool updateMap = false;
    std::optional<std::vector<MapPlace>> searchResults;
    MapPlace mapPlace;
    bool resultsCompleted = false;
    std::function<void(int)> SelectPointer;

    // View.
    void SetZoom(int _zoom);
    void GoToTheseCoordinates(engine::Vector2 coordenates);
    engine::Vector2 GetMapLocationCoordenates() const;
    void ChangeMapType(MapType mapType);
    void RefreshMap();
    void Redraw_Map();
    void OnMapStop(std::function<void()> action, bool OnEnable);

    // User position.
    bool IsMyLocationValid() const;
    void GoToMyLocation();
    engine::Vector2 FindMyPosition() const;
    void FollowMyLocation(bool follow);

    // Markers.
    platform::MapMarker* CreateMarker(engine::Vector2 Localization,
                                      std::optional<engine::Sprite> Image, int index);
    platform::MapMarker* CreateMarker_UiBubble(engine::Vector2 Localization);
    void Remove_Marker(platform::MapMarker* marker);
    void Update_Marker(engine::Vector2 newPosition);
    void GeoPoint_clicked(int index);

    // Searches.
    void SearchAddresses(const std::string& address, SearchComplete OnGoogleAPISearchComplete);
    void SearchAddressesByCoordenates(engine::Vector2 coordenates,
                                      SearchComplete OnGoogleAPISearchComplete);
    void GetAddressInfo(const std::string& placeId, InfoComplete OnGoogleAPIGetInfoComplete);
    void GoogleAPI_SearchComplete(const std::string& response);
    void GoogleAPI_CoordenatesSearchComplete(const std::string& response);
    void GoogleAPI_PlaceIDComplete(const std::string& response);

    // Route.
    void StartFindBestRoute(bool drawRouteMap, engine::Vector2 goToCoordenates,
                            std::function<void(int)> action);
    void OnGoogleDirectionsComplete(const std::string& response);
    void ClearMapp();

    // "x,y" with both parts numbers gives the point; anything else none.
    static std::optional<engine::Vector2> ReadCoordinates(const std::string& address);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine TextSearch(std::string address, SearchComplete done);
    engine::Routine CoordinateSearch(engine::Vector2 coordenates, SearchComplete done);
    engine::Routine InfoSearch(std::string placeId, InfoComplete done);
    template <typename Done, typename Nothing>
    bool HiddenAnswersNothing(const Done& done, Nothing nothing);
    static std::optional<std::vector<MapPlace>> PlacesOf(std::vector<MapPlace> places);
    void Require() const;
};

}  // namespace halden
