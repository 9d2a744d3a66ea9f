// Pinch zoom over a scroll view.
#include "widgets/ZoomPitch.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"

namespace halden {

namespace {

// Turns the touches of each frame into a zoom factor and writes that factor to the content's
// scale. Update counts the pressed fingers, starts, continues or ends the pinch, and lets
// FollowZoom apply the result last. _isPinching and blockPan hold the state between frames and
// also stop the base class from moving the content.
constexpr float kScaleTolerance = 0.001f;

// A lifted or cancelled touch may still be in the input's list, so it must not count as a finger.
bool IsPressed(const engine::Touch& touch) {
    return touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
}

int PressedCount(const engine::Input& input) {
    int count = 0;
    for (int i = 0; i < input.TouchCount(); ++i) {
        count += IsPressed(input.GetTouch(i)) ? 1 : 0;
    }
    return count;
}

}  // namespace

void ZoomPitch::Init() {
    // With the default limits this is (5 + 2) / 3, about 2.33.
    _currentZoom = (_maxZoom + _minZoom) / 3;
    FollowZoom();
}

void ZoomPitch::Update() {
    ScrollRect::Update();
    const engine::Input& input = GetScene().GetInput();
    countTouches = PressedCount(input);
    if (countTouches < 2) {
        EndPinch();
    } else if (countTouches == 2) {
        if (!_isPinching) {
            _isPinching = true;
            OnPinchStart();
        }
        OnPinch();
    }
    FollowZoom();
}

// The finger left on the picture pans from where it is now, not from where
// it was when the pinch began.
void ZoomPitch::EndPinch() {
    const bool wasBlocked = _isPinching || blockPan;
    _isPinching = false;
    blockPan = false;
    if (wasBlocked && countTouches == 1 && IsDragging()) {
        OnBeginDrag(PressedTouch(0));
    }
}

void ZoomPitch::OnPinchStart() {
    // Distance measures in content units, which grow with the content. Multiplying by the scale
    // cancels that: a spread of 200 units at scale 2 and the same fingers at scale 4, now 100
    // units apart, both give 400.
    _startPinchDist = Distance(PressedTouch(0), PressedTouch(1)) * ContentScale();
    _startPinchZoom = _currentZoom;
    blockPan = true;
}

void ZoomPitch::OnPinch() {
    if (_startPinchDist <= 0) {
        return;  // two fingers on one point give no spread to compare with
    }
    const float spread = Distance(PressedTouch(0), PressedTouch(1)) * ContentScale();
    const float zoom = _startPinchZoom * (spread / _startPinchDist);
    // A start zoom of 2 with the spread grown by half gives 3; growing it threefold would give 6
    // and is held at the default limit of 5.
    _currentZoom = std::clamp(zoom, _minZoom, _maxZoom);
}

float ZoomPitch::Distance(engine::Vector2 pos1, engine::Vector2 pos2) const {
    if (!content) {
        return 0;
    }
    const engine::ResolvedRect rect = engine::RectResolver::Resolve(*content);
    engine::Vector2 local1;
    engine::Vector2 local2;
    if (!rect.ScreenToLocal(pos1, local1) || !rect.ScreenToLocal(pos2, local2)) {
        return 0;
    }
    return (local2 - local1).Length();
}

void ZoomPitch::SetContentAnchoredPosition(engine::Vector2 position) {
    if (!_isPinching && !blockPan) {
        ScrollRect::SetContentAnchoredPosition(position);
    }
}

void ZoomPitch::FollowZoom() {
    if (content && std::abs(ContentScale() - _currentZoom) > kScaleTolerance) {
        content->Rect().scale = {_currentZoom, _currentZoom};
    }
}

float ZoomPitch::ContentScale() const {
    return content ? content->Rect().scale.x : 1.0f;
}

engine::Vector2 ZoomPitch::PressedTouch(int index) const {
    const engine::Input& input = GetScene().GetInput();
    int seen = 0;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        // The count rises only for pressed touches, because the left side is tested first.
        if (IsPressed(touch) && seen++ == index) {
            return touch.position;
        }
    }
    return {};
}

}  // namespace halden
