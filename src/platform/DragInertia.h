// The coasting of a map after the fingers lift, in fixed physics steps of
// kStep seconds: the pan speed (view units a step) is multiplied by the
// friction factor at each step, the zoom eases to the whole level it settles
// on. Once both speeds are at most MapInertia::kStopSpeed the motion ends
// and the stop callbacks run, once per release; never while a finger is down.
#pragma once

#include <functional>
#include <vector>

#include "engine/Vector2.h"
#include "platform/MapInertia.h"

namespace halden::platform {

class DragInertia : public MapInertia {
  public:
    static constexpr double kStep = 0.02;
    static constexpr double kDefaultFriction = 0.9;
    static constexpr double kZoomEasing = 0.3;

    void AddOnStop(std::function<void()> callback) override;
    void ClearOnStop() override;
    void SetFriction(double friction) override;
    double Friction() const { return friction_; }

    // A finger is down: any coasting ends without a stop.
    void Hold();
    // A drag moved the map by `delta` view units in `seconds`.
    void Track(engine::Vector2 delta, double seconds);
    // The last finger lifted; the zoom settles on `targetZoom`.
    void Release(double targetZoom);

    struct Motion {
        engine::Vector2 pan;
        double zoom = 0;  // the zoom to show, when settling
        bool zooming = false;
    };
    // Advances by `seconds` from `currentZoom`; what the map should do.
    Motion Advance(double seconds, double currentZoom);

    bool Coasting() const { return coasting_; }
    engine::Vector2 Velocity() const { return velocity_; }

  private:
    double friction_ = kDefaultFriction;
    std::vector<std::function<void()>> onStop_;
    engine::Vector2 velocity_;  // view units a step
    double targetZoom_ = 0;
    bool coasting_ = false;
    bool held_ = false;
    double carried_ = 0;
};

}  // namespace halden::platform
