// A scroll view whose content (a picture) can also be enlarged with two
// fingers: the spread of the fingers since the pinch began scales the zoom
// factor, kept within its limits, about the content's pivot. While a pinch
// is under way the content does not pan; once all but one finger are
// lifted, the remaining one pans again from the next frame. A third finger
// freezes the zoom until only two are left.
#pragma once

#include "engine/ScrollRect.h"
#include "engine/Vector2.h"

namespace halden {

class ZoomPitch : public engine::ScrollRect {
  public:
    float _minZoom = 2;
    float _maxZoom = 5;
    float _currentZoom = 4;
    bool _isPinching = false;
    bool blockPan = false;
    float _startPinchDist = 0;
    float _startPinchZoom = 0;
    int countTouches = 0;

    // The opening zoom: a third of the sum of the limits.
    void Init();
    void OnPinchStart();
    void OnPinch();
    // Between two screen points, in the content's own units.
    float Distance(engine::Vector2 pos1, engine::Vector2 pos2) const;

    void SetContentAnchoredPosition(engine::Vector2 position) override;

  protected:
    void Update() override;

  private:
    void EndPinch();
    void FollowZoom();
    float ContentScale() const;
    // The screen position of the finger `index` among those pressed.
    engine::Vector2 PressedTouch(int index) const;
};

}  // namespace halden
