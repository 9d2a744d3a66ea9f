// A map component that records what the app asks of it: the view's state
// (centre, zoom, ranges, map type, redraws, drawn lines), the markers, the
// location service's position and follow switch, the stop callbacks of the
// inertia, and the web-service requests, which the test answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/MapInertia.h"
#include "platform/MapLocation.h"
#include "platform/MapMarkerManager.h"
#include "platform/MapView.h"
#include "platform/MapWebServices.h"
#include "platform/ObserverList.h"

namespace halden::test {

// One object plays five roles, so a test can hand the same map to code that asks for different
// interfaces. The public fields work both ways: calls from the app write them, and a test may set
// them beforehand to choose what the getters return.
class RecordingMap : public platform::MapView,
                     public platform::MapMarkerManager,
                     public platform::MapLocation,
                     public platform::MapInertia,
                     public platform::MapWebServices {
  public:
    // One shape serves the four services, so the fields that carry data depend on `service`:
    // directions fills both positions and leaves the text empty, autocomplete and details fill
    // only the text, and geocode only the destination.
    struct Request {
        std::string service;  // autocomplete, geocode, details, directions
        std::string key;
        std::string text;  // input or place id
        engine::Vector2 origin;
        engine::Vector2 destination;  // or the geocoded position
        // Stored without being called; the request stays open until the test calls it.
        Answer answer;
    };

    // View
    engine::Vector2 centre;
    int zoom = 0;
    platform::ZoomRange zoomRange;
    platform::PositionRange positionRange;
    std::string mapType;
    int redraws = 0;
    std::vector<platform::MapPolyline> lines;
    // Location
    engine::Vector2 position;
    bool follows = false;
    // Inertia
    std::vector<std::function<void()>> onStop;
    // Web services
    std::vector<Request> requests;
    // Empty until the test sets it; DefaultTexture returns a reference to this very field.
    std::optional<engine::Sprite> defaultTexture;

    engine::Vector2 GetPosition() const override { return centre; }
    // Only stores the value. Listeners hear nothing until the test calls TellPositionChanged.
    void SetPosition(engine::Vector2 p) override { centre = p; }
    int GetZoom() const override { return zoom; }
    // Stored as given, without clamping to zoomRange: with a range ending at 10, a call with 12
    // leaves 12 here.
    void SetZoom(int z) override { zoom = z; }
    void SetZoomRange(const platform::ZoomRange& range) override { zoomRange = range; }
    void SetPositionRange(const platform::PositionRange& range) override { positionRange = range; }
    void SetMapType(const std::string& identifier) override { mapType = identifier; }
    const std::string& GetMapType() const override { return mapType; }
    void Redraw() override { ++redraws; }
    ListenerId OnChangePosition(Listener listener) override;
    ListenerId OnChangeZoom(Listener listener) override;
    void RemoveListener(ListenerId id) override;
    // The screen point is the position scaled by 1000, so tests can read it.
    engine::Vector2 ToScreenPoint(engine::Vector2 p) const override { return p * 1000; }
    void AddPolyline(platform::MapPolyline line) override { lines.push_back(std::move(line)); }
    void RemoveFirstDrawing() override;
    int DrawingCount() const override { return static_cast<int>(lines.size()); }
    // Since both kinds of listener share one list, this raises zoom listeners too, whether or not
    // the centre or zoom has changed.
    void TellPositionChanged() const { positionListeners_.Notify(); }
    // Counts position and zoom listeners together, less those removed: one of each gives 2, which
    // lets a test check that a screen unregisters both.
    int ListenerCount() const { return static_cast<int>(listenerIds_.size()); }

    platform::MapMarker& Create(engine::Vector2 p, std::optional<engine::Sprite> texture,
                                const std::string& label, int geoNum) override;
    void Remove(platform::MapMarker& marker) override;
    int Count() const override { return static_cast<int>(markers_.size()); }
    // A bad index throws std::out_of_range. A negative one does too, as the cast turns -1 into the
    // largest size_t.
    platform::MapMarker& At(int index) override { return *markers_.at(static_cast<size_t>(index)); }
    const std::optional<engine::Sprite>& DefaultTexture() const override { return defaultTexture; }

    // The location service's position, separate from GetPosition, which returns the centre of the
    // view.
    engine::Vector2 Position() const override { return position; }
    void SetFollow(bool follow) override { follows = follow; }
    bool Follows() const override { return follows; }

    // Callbacks pile up in the order they were added and are not run here; a test plays the end of
    // the inertia by calling them from onStop.
    void AddOnStop(std::function<void()> callback) override {
        onStop.push_back(std::move(callback));
    }
    void ClearOnStop() override { onStop.clear(); }
    // Friction has no effect and is not recorded.
    void SetFriction(double) override {}

    void FindAutocomplete(const std::string& key, const std::string& input, Answer answer) override;
    void FindLocationName(const std::string& key, engine::Vector2 p, Answer answer) override;
    void FindPlaceDetails(const std::string& key, const std::string& placeId,
                          Answer answer) override;
    void FindDirection(const std::string& key, engine::Vector2 origin, engine::Vector2 destination,
                       Answer answer) override;

  private:
    // Owns the markers. Each has its own allocation, so references from Create and At survive
    // growth of the vector.
    std::vector<std::unique_ptr<platform::MapMarker>> markers_;
    platform::ObserverList<> positionListeners_;
    // First the id the caller holds, then the observer list's own id for the same listener. Both
    // must be added and removed together, or ListenerCount goes wrong.
    std::vector<std::pair<ListenerId, platform::ObserverList<>::Id>> listenerIds_;
    ListenerId nextId_ = 1;
};

}  // namespace halden::test
