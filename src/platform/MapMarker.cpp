// A marker of the map.
#include "platform/MapMarker.h"

#include <utility>

namespace halden::platform {

// Keeps a marker's state and counts its changes: moving or scaling raises both counters, a new
// screen placement only the revision, so a pan leaves the look count alone.
MapMarker::MapMarker(engine::Vector2 position, std::optional<engine::Sprite> texture,
                     std::string label, int geoNum)
    : Geo_Num(geoNum),
      position_(position),
      texture_(std::move(texture)),
      label_(std::move(label)) {}

void MapMarker::SetPosition(engine::Vector2 position) {
    position_ = position;
    ++revision_;
    ++looks_;
}

void MapMarker::SetScale(float scale) {
    // A scale of -0.5 is stored as 0, which keeps Width and Height from turning negative.
    scale_ = scale < 0 ? 0 : scale;
    ++revision_;
    ++looks_;
}

float MapMarker::Height() const {
    // Without a texture, or with a stated height of 0, 96 is used: at scale 0.5 that gives 48.
    const float height =
        texture_ && texture_->height > 0 ? static_cast<float>(texture_->height) : kDefaultSize;
    return height * scale_;
}

float MapMarker::Width() const {
    const float width =
        texture_ && texture_->width > 0 ? static_cast<float>(texture_->width) : kDefaultSize;
    return width * scale_;
}

void MapMarker::Place(const engine::ScreenRect& rect, bool inView) {
    // Placing it where it already stands must not raise the revision, or every frame would count
    // as a change.
    if (!(rect == screenRect_) || inView != inMapView_) {
        screenRect_ = rect;
        inMapView_ = inView;
        ++revision_;
    }
}

}  // namespace halden::platform
