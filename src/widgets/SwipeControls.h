// Turns one-finger drags into swipes with a direction. A swipe is measured
// from where the gesture (or the previous swipe of a long drag) began to
// the current point, and is raised once it is longer than the minimum
// distance along its main axis. Screen points count downwards, so a finger
// moving towards the top of the screen swipes `Up`.
#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Vector2.h"
#include "platform/ObserverList.h"

namespace halden {

class SwipeControls : public engine::Component {
  public:
    enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

    struct SwipeData {
        engine::Vector2 startPosition;
        engine::Vector2 endPosition;
        SwipeDirection direction = SwipeDirection::Up;
    };
    using SwipeEvent = platform::ObserverList<const SwipeData&>;

    float minDistanceForSwipe = 20;
    bool detectSwipeOnlyAfterRelease = false;
    bool detectSwipeOnlyVertically = false;
    bool detectSwipeOnlyHorizontally = false;
    engine::Vector2 fingerDownPosition;
    engine::Vector2 fingerUpPosition;

    // Shared by every instance.
    static inline SwipeEvent OnSwipe;

    bool VerticalSwipeDetected() const;
    bool HorizontalSwipeDetected() const;
    bool IsVerticalSwipe() const;
    bool VerticalMinDistanceCheckMet() const;
    bool HorizontalMinDistanceCheckMet() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;
    bool ShouldDetectSwipe(const engine::Touch& touch) const;
    void DetectSwipe();
    void SendSwipe(SwipeDirection direction);

  protected:
    void Update() override;
};

}  // namespace halden
