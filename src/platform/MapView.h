// The view of the map component: a Web-Mercator map showing whole zoom
// levels, its centre kept inside a position range and its zoom inside a zoom
// range, drawn in one of the map types ("google.terrain", "google.satellite",
// "google.relief"). Positions are x = longitude, y = latitude, in degrees;
// screen points are reference units from the top left of the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace halden::platform {

struct ZoomRange {
    float minimum = 1;  // the range the user can zoom in
    float maximum = 20;
    float lowerLimit = 1;  // what the view can show at all
    float upperLimit = 20.999f;
};

struct PositionRange {
    float minLatitude = -85;
    float maxLatitude = 85;
    float minLongitude = -180;
    float maxLongitude = 180;
};

struct MapPolyline {
    std::vector<engine::Vector2> points;
    engine::Color color;
    float width = 1;  // reference units
};

class MapView {
  public:
    using Listener = std::function<void()>;
    using ListenerId = int;

    virtual ~MapView() = default;

    virtual engine::Vector2 GetPosition() const = 0;
    virtual void SetPosition(engine::Vector2 position) = 0;
    // The whole level the view settles on.
    virtual int GetZoom() const = 0;
    virtual void SetZoom(int zoom) = 0;
    virtual void SetZoomRange(const ZoomRange& range) = 0;
    virtual void SetPositionRange(const PositionRange& range) = 0;
    virtual void SetMapType(const std::string& identifier) = 0;
    virtual const std::string& GetMapType() const = 0;
    // Draws again in this frame rather than when something changed.
    virtual void Redraw() = 0;

    virtual ListenerId OnChangePosition(Listener listener) = 0;
    virtual ListenerId OnChangeZoom(Listener listener) = 0;
    virtual void RemoveListener(ListenerId id) = 0;

    virtual engine::Vector2 ToScreenPoint(engine::Vector2 position) const = 0;

    virtual void AddPolyline(MapPolyline line) = 0;
    // Removes the oldest drawing element; nothing when none is drawn.
    virtual void RemoveFirstDrawing() = 0;
    virtual int DrawingCount() const = 0;
};

}  // namespace halden::platform
