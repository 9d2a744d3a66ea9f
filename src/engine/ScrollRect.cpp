// Scroll views: drags, inertia, the ends and the normalised position.
#include "engine/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/LayoutUtility.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"

namespace halden::engine {

namespace {

// Moves a content node by its anchored position, in answer to drags, the wheel, a set normalised
// position or its own motion. Each path works out a wanted position and hands it to MoveContentTo,
// which holds locked axes still and tells the listeners. Both rectangles are measured in the
// viewport's local space, and differences between them are added directly to the anchored
// position. During a drag Update samples the velocity; after it, ApplyMotion spends that velocity
// or springs the content back.
constexpr float kScrollSensitivity = 60;  // reference units a wheel step moves

// How far a content pulled `overStretching` past its end shows it moved.
float RubberDelta(float overStretching, float viewSize) {
    // The result grows ever more slowly and stays below viewSize: in a view of 1000, a pull of 100
    // shows as about 52 and a pull of 1000 as about 355.
    const float pulled = std::abs(overStretching) * 0.55f / viewSize;
    return (1 - 1 / (pulled + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from `current` to `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the smooth time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power of -x. It stays between 0 and 1 for a positive dt, so a long
    // frame cannot make the spring blow up.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step that would pass the target ends on it, at rest, so the spring does not swing around
    // the end.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

Node& ScrollRect::ViewportNode() const {
    return viewport ? *viewport : GetNode();
}

ResolvedRect ScrollRect::ViewportRect() const {
    return RectResolver::Resolve(ViewportNode());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const ResolvedRect view = ViewportRect();
    return {view.LocalMin(), view.LocalMin() + view.size};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!content) {
        return ViewBounds();
    }
    const ResolvedRect view = ViewportRect();
    const ResolvedRect rect = RectResolver::Resolve(*content);
    Affine2D fromScreen;
    // A viewport transform without an inverse gives no common space; the content then counts as
    // exactly covering the viewport, which yields no offset.
    if (!view.toScreen.Invert(fromScreen)) {
        return ViewBounds();
    }
    // The bounds start inside out so the first corner sets both ends. Using the corners also
    // covers a rotated content.
    Bounds bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vector2 corner : rect.ScreenCorners()) {
        const Vector2 p = fromScreen.Apply(corner);
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
    }
    // A content smaller than the viewport counts as the viewport's size,
    // grown away from its pivot, so it rests at its pivot's side.
    const Vector2 viewSize = view.size;
    for (int axis = 0; axis < 2; ++axis) {
        const float excess =
            LayoutUtility::At(viewSize, axis) - LayoutUtility::At(bounds.Size(), axis);
        if (excess > 0) {
            const float pivot = LayoutUtility::At(content->Rect().pivot, axis);
            // With a view of 1000, a content of 600 and a pivot of 0.25, the excess of 400 moves
            // min by -100 and max by 300.
            LayoutUtility::At(bounds.min, axis) -= excess * pivot;
            LayoutUtility::At(bounds.max, axis) += excess * (1 - pivot);
        }
    }
    return bounds;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    // Example for one axis: a view from 0 to 1000 and a content from 0 to 1500 moved by -600
    // leaves it at -600 to 900, so the offset is 100. The small tolerances below keep rounding
    // from counting as a gap, and a locked axis stays at 0.
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const Vector2 min = bounds.min + delta;
    const Vector2 max = bounds.max + delta;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float toMax = LayoutUtility::At(view.max, axis) - LayoutUtility::At(max, axis);
        const float toMin = LayoutUtility::At(view.min, axis) - LayoutUtility::At(min, axis);
        if (toMax > 0.001f) {
            LayoutUtility::At(offset, axis) = toMax;
        } else if (toMin < -0.001f) {
            LayoutUtility::At(offset, axis) = toMin;
        }
    }
    return offset;
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    Vector2 position;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden =
            LayoutUtility::At(bounds.Size(), axis) - LayoutUtility::At(view.Size(), axis);
        const float past = LayoutUtility::At(view.min, axis) - LayoutUtility::At(bounds.min, axis);
        // A content of 1500 in a view of 1000 with its min 200 below the view's gives 200 / 500 =
        // 0.4. A content pulled past an end gives a value outside 0 to 1. With nothing hidden the
        // division is avoided and the answer is 0 or 1.
        LayoutUtility::At(position, axis) = hidden <= 0 ? (past > 0 ? 1.0f : 0.0f) : past / hidden;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    // The second call measures the bounds afresh, after the first has moved the content and its
    // listeners have run.
    SetNormalizedPositionOn(0, position.x);
    SetNormalizedPositionOn(1, position.y);
}

void ScrollRect::SetNormalizedPositionOn(int axis, float value) {
    if (!content) {
        return;
    }
    const Bounds view = ViewBounds();
    const Bounds bounds = ContentBounds();
    const float hidden =
        LayoutUtility::At(bounds.Size(), axis) - LayoutUtility::At(view.Size(), axis);
    // The value is not clamped. With 500 units hidden, 0.5 puts the content's min 250 below the
    // view's.
    const float wantedMin = LayoutUtility::At(view.min, axis) - value * hidden;
    const float delta = wantedMin - LayoutUtility::At(bounds.min, axis);
    if (std::abs(delta) > 0.01f) {
        Vector2 position = content->Rect().anchoredPosition;
        LayoutUtility::At(position, axis) += delta;
        MoveContentTo(position);
        // Stops the glide on this axis, which would otherwise carry the content away from the
        // position just set.
        LayoutUtility::At(velocity_, axis) = 0;
    }
}

bool ScrollRect::ScreenToViewport(Vector2 screen, Vector2& local) const {
    return ViewportRect().ScreenToLocal(screen, local);
}

void ScrollRect::OnBeginDrag(Vector2 screenPosition) {
    if (!content || !IsActiveAndEnabled() || !ScreenToViewport(screenPosition, pointerStart_)) {
        return;
    }
    dragging_ = true;
    velocity_ = {};
    contentStart_ = content->Rect().anchoredPosition;
}

void ScrollRect::OnDrag(Vector2 screenPosition) {
    Vector2 cursor;
    if (!dragging_ || !ScreenToViewport(screenPosition, cursor)) {
        return;
    }
    // Measured from the start of the drag, not from the last event, so the rubber correction below
    // does not add up from one event to the next.
    Vector2 position = contentStart_ + (cursor - pointerStart_);
    const Vector2 current = content->Rect().anchoredPosition;
    const Vector2 offset = CalculateOffset(position - current);
    position += offset;
    // The offset has already put the content at its end. Elastic movement then lets part of the
    // pull show: 100 past the end of a 1000 view appears as about 52.
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            const float over = LayoutUtility::At(offset, axis);
            if (over != 0) {
                LayoutUtility::At(position, axis) -=
                    RubberDelta(over, LayoutUtility::At(view.Size(), axis));
            }
        }
    }
    MoveContentTo(position);
}

void ScrollRect::OnEndDrag(Vector2) {
    dragging_ = false;
}

void ScrollRect::OnScroll(float delta) {
    if (!content) {
        return;
    }
    Vector2 position = content->Rect().anchoredPosition;
    // With both axes on, the wheel moves only the vertical one. The offset below stops it at the
    // ends, for elastic movement too.
    if (vertical) {
        position.y -= delta * kScrollSensitivity;
    } else {
        position.x -= delta * kScrollSensitivity;
    }
    if (movementType != MovementType::Unrestricted) {
        position += CalculateOffset(position - content->Rect().anchoredPosition);
    }
    MoveContentTo(position);
}

void ScrollRect::MoveContentTo(Vector2 position) {
    const Vector2 current = content->Rect().anchoredPosition;
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position == current) {
        return;
    }
    SetContentAnchoredPosition(position);
    // Read back because an override may have left the content where it was; listeners then hear
    // nothing.
    if (content->Rect().anchoredPosition != current) {
        const Vector2 normalized = NormalizedPosition();
        Scene::Guard("scroll listener", [&] { onValueChanged.Invoke(normalized); });
    }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    content->Rect().anchoredPosition = position;
}

void ScrollRect::Update() {
    if (!content) {
        return;
    }
    const auto dt = static_cast<float>(GetScene().DeltaTime());
    if (!dragging_ && dt > 0) {
        ApplyMotion(dt);
    }
    const Vector2 position = content->Rect().anchoredPosition;
    if (dragging_ && inertia && dt > 0) {
        const Vector2 newVelocity = (position - previousPosition_) / dt;
        // Blends samples so one jerky frame does not decide the release speed: a frame of 1/60 s
        // counts for a sixth, one of 0.1 s or longer replaces the old velocity.
        const float blend = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (newVelocity - velocity_) * blend;
    }
    // Recorded outside drags as well, so a drag's first sample does not measure from an old
    // position.
    previousPosition_ = position;
}

// After a release: spring back from past an end, or glide and slow down.
void ScrollRect::ApplyMotion(float dt) {
    const Vector2 offset = CalculateOffset({});
    if (offset == Vector2{} && velocity_ == Vector2{}) {
        return;
    }
    const Vector2 start = content->Rect().anchoredPosition;
    Vector2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = LayoutUtility::At(velocity_, axis);
        float& at = LayoutUtility::At(position, axis);
        const float over = LayoutUtility::At(offset, axis);
        // Axes are handled apart: one may spring back while the other still glides.
        if (movementType == MovementType::Elastic && over != 0) {
            at = SmoothDamp(at, at + over, speed, elasticity, dt);
        } else if (inertia) {
            // The power of dt makes the slowdown independent of the frame rate: at 0.135, a speed
            // of 1000 is 135 after one second, however many frames that took.
            speed *= std::pow(decelerationRate, dt);
            at += speed * dt;
        } else {
            speed = 0;
        }
        // Cuts the endless tail of the decay, so the velocity reaches exactly 0 and NeedsFrames
        // can turn false.
        if (std::abs(speed) < 1) {
            speed = 0;
        }
    }
    if (movementType == MovementType::Clamped) {
        // Clamped movement glides first and is then put back at the end it passed, losing its
        // speed on that axis.
        const Vector2 back = CalculateOffset(position - start);
        position += back;
        if (back.x != 0) {
            velocity_.x = 0;
        }
        if (back.y != 0) {
            velocity_.y = 0;
        }
    }
    MoveContentTo(position);
}

}  // namespace halden::engine
