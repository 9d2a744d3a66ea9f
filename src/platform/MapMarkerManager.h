// The markers of the map component. The manager owns them: a marker lives
// until it is removed or the map goes away, so a screen that keeps one
// removes it before it lets the map go.
#pragma once

#include <optional>
#include <string>

#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "platform/MapMarker.h"

namespace halden::platform {

class MapMarkerManager {
  public:
    virtual ~MapMarkerManager() = default;

    // With no texture the marker shows the manager's default one.
    virtual MapMarker& Create(engine::Vector2 position, std::optional<engine::Sprite> texture,
                              const std::string& label, int geoNum) = 0;
    virtual void Remove(MapMarker& marker) = 0;
    virtual int Count() const = 0;
    virtual MapMarker& At(int index) = 0;
    virtual const std::optional<engine::Sprite>& DefaultTexture() const = 0;
};

}  // namespace halden::platform
