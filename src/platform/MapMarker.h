// A marker of the map: a picture standing on a position (its bottom centre
// on the point), an optional label, and the index it reports when tapped
// (`Geo_Num`). Scale 0 hides it and takes it out of tapping. The map places
// it on the screen at every frame; `InMapView` and `ScreenRect` read that
// placement.
#pragma once

#include <optional>
#include <string>

#include "engine/ScreenRect.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "platform/ObserverList.h"

namespace halden::platform {

class MapMarker {
  public:
    // The index of markers whose taps report nothing.
    static constexpr int kSilentIndex = -2017;
    // Size of a marker whose picture states none, in reference units.
    static constexpr float kDefaultSize = 96;

    MapMarker(engine::Vector2 position, std::optional<engine::Sprite> texture, std::string label,
              int geoNum);

    int Geo_Num = 0;

    engine::Vector2 GetPosition() const { return position_; }
    void SetPosition(engine::Vector2 position);
    float GetScale() const { return scale_; }
    void SetScale(float scale);
    const std::optional<engine::Sprite>& Texture() const { return texture_; }
    const std::string& Label() const { return label_; }

    // The drawn height in reference units (the picture's height times the scale).
    float Height() const;
    float Width() const;
    bool InMapView() const { return inMapView_; }
    // Where the picture was last drawn, in reference units from the top left.
    const engine::ScreenRect& ScreenRect() const { return screenRect_; }

    // Raised, in this order, when a tap lands on the marker.
    ObserverList<> OnRelease;
    ObserverList<> OnClick;

    // Set by the map as it places its markers.
    void Place(const engine::ScreenRect& rect, bool inView);
    // Raised whenever the position, scale or placement changes what is drawn.
    unsigned long long Revision() const { return revision_; }
    // Raised whenever the position or scale changes how it stands on the map.
    unsigned long long LookRevision() const { return looks_; }

  private:
    engine::Vector2 position_;
    std::optional<engine::Sprite> texture_;
    std::string label_;
    float scale_ = 1;
    bool inMapView_ = false;
    engine::ScreenRect screenRect_;
    unsigned long long revision_ = 0;
    unsigned long long looks_ = 0;
};

}  // namespace halden::platform
