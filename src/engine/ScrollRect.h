// A scroll view: a content rectangle moved inside a viewport by drags, with
// inertia after the release. The normalised position is 0 at the left or
// bottom end of the content and 1 at the right or top. Clamped movement
// keeps the content over the viewport; elastic movement lets it be pulled
// past an end and springs back; unrestricted lets it go anywhere. Every move
// goes through SetContentAnchoredPosition, which subclasses may override
// (a zoom view stops panning during a pinch); each move that takes calls the
// value-changed listeners with the new normalised position.
#pragma once

#include "engine/Component.h"
#include "engine/Listeners.h"
#include "engine/ResolvedRect.h"
#include "engine/Vector2.h"

namespace halden::engine {

class ScrollRect : public Component {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Node* content = nullptr;
    Node* viewport = nullptr;  // the node itself when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // of the speed kept after one second
    Listeners<Vector2> onValueChanged;

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOn(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOn(1, value); }
    void StopMovement() { velocity_ = {}; }

    // Drags, in screen positions (reference units from the top left).
    void OnBeginDrag(Vector2 screenPosition);
    void OnDrag(Vector2 screenPosition);
    void OnEndDrag(Vector2 screenPosition);
    // Moves by a mouse wheel's turn (positive scrolls towards the top).
    void OnScroll(float delta);

    virtual void SetContentAnchoredPosition(Vector2 position);

    // Held by a finger, or gliding after one let go.
    bool NeedsFrames() const override { return dragging_ || velocity_ != Vector2{}; }

  protected:
    void Update() override;

  private:
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };

    Node& ViewportNode() const;
    ResolvedRect ViewportRect() const;
    // The viewport's and the content's rectangles in the viewport's space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move back to cover the viewport.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedPositionOn(int axis, float value);
    bool ScreenToViewport(Vector2 screen, Vector2& local) const;
    void MoveContentTo(Vector2 position);
    void ApplyMotion(float dt);

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 velocity_;
    Vector2 previousPosition_;
};

}  // namespace halden::engine
