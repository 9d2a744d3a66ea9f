// Reading the frame's touches into swipes.
#include "widgets/SwipeControls.h"

#include <cmath>

#include "engine/Scene.h"

namespace halden {

// Follows a drag through two stored points: fingerUpPosition is the anchor the swipe is measured
// from, fingerDownPosition the newest point. A touch that begins sets both; later ones move only
// the newest point and test its distance from the anchor. Sending a swipe moves the anchor along,
// so one long drag can raise several.
void SwipeControls::Update() {
    const engine::Input& input = GetScene().GetInput();
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began) {
            fingerDownPosition = fingerUpPosition = touch.position;
        }
        if (ShouldDetectSwipe(touch)) {
            fingerDownPosition = touch.position;
            DetectSwipe();
        }
    }
}

bool SwipeControls::ShouldDetectSwipe(const engine::Touch& touch) const {
    // An ending touch is tested in either mode; in release-only mode the whole drag is thus
    // measured once, from its beginning.
    return (touch.phase == engine::TouchPhase::Moved && !detectSwipeOnlyAfterRelease) ||
           touch.phase == engine::TouchPhase::Ended;
}

void SwipeControls::DetectSwipe() {
    if (VerticalSwipeDetected()) {
        // From y 300 to 250 the difference is -50, hence Up.
        SendSwipe(fingerDownPosition.y - fingerUpPosition.y < 0 ? SwipeDirection::Up
                                                                : SwipeDirection::Down);
    } else if (HorizontalSwipeDetected()) {
        SendSwipe(fingerDownPosition.x - fingerUpPosition.x > 0 ? SwipeDirection::Right
                                                                : SwipeDirection::Left);
    }
}

bool SwipeControls::VerticalSwipeDetected() const {
    // With the flag set the main axis is not asked for: 30 down and 100 across still gives Down at
    // a minimum of 20.
    return detectSwipeOnlyVertically ? VerticalMinDistanceCheckMet()
                                     : IsVerticalSwipe() && VerticalMinDistanceCheckMet();
}

bool SwipeControls::HorizontalSwipeDetected() const {
    return detectSwipeOnlyHorizontally ? HorizontalMinDistanceCheckMet()
                                       : !IsVerticalSwipe() && HorizontalMinDistanceCheckMet();
}

bool SwipeControls::IsVerticalSwipe() const {
    // A tie counts as horizontal.
    return VerticalMovementDistance() > HorizontalMovementDistance();
}

bool SwipeControls::VerticalMinDistanceCheckMet() const {
    // Strictly greater: a move of exactly the minimum is no swipe yet.
    return VerticalMovementDistance() > minDistanceForSwipe;
}

bool SwipeControls::HorizontalMinDistanceCheckMet() const {
    return HorizontalMovementDistance() > minDistanceForSwipe;
}

float SwipeControls::VerticalMovementDistance() const {
    return std::abs(fingerDownPosition.y - fingerUpPosition.y);
}

float SwipeControls::HorizontalMovementDistance() const {
    return std::abs(fingerDownPosition.x - fingerUpPosition.x);
}

void SwipeControls::SendSwipe(SwipeDirection direction) {
    if (!OnSwipe.Empty()) {
        OnSwipe.Notify({fingerDownPosition, fingerUpPosition, direction});
    }
    // Done even with no observers, and after notifying, which needs the old anchor. After a swipe
    // at 25, a drag reaching 40 measures 15.
    fingerUpPosition = fingerDownPosition;
}

}  // namespace halden
