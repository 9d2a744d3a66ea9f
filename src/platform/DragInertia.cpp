// The coasting of a map after the fingers lift.
#include "platform/DragInertia.h"

#include <algorithm>
#include <cmath>

namespace halden::platform {

void DragInertia::AddOnStop(std::function<void()> callback) {
    onStop_.push_back(std::move(callback));
}

void DragInertia::ClearOnStop() {
    onStop_.clear();
}

void DragInertia::SetFriction(double friction) {
    // A factor below 1 shrinks the pan speed at every step, so a coast can come to its end.
    friction_ = std::clamp(friction, 0.0, 0.999);
}

void DragInertia::Hold() {
    held_ = true;
    coasting_ = false;
    velocity_ = {};
    carried_ = 0;
}

void DragInertia::Track(engine::Vector2 delta, double seconds) {
    if (seconds <= 0) {
        return;
    }
    // The speed of the last frames counts most: a finger that stops before it
    // lifts leaves the map still.
    const engine::Vector2 perStep = delta * static_cast<float>(kStep / seconds);
    // For example, 100 units in 0.1 seconds are 20 a step; from rest the speed becomes 14, and
    // 18.2 after a second such frame.
    velocity_ = velocity_ * 0.3f + perStep * 0.7f;
}

void DragInertia::Release(double targetZoom) {
    // velocity_ is left as Track last set it: that is the speed the coast starts with.
    held_ = false;
    coasting_ = true;
    targetZoom_ = targetZoom;
    carried_ = 0;
}

DragInertia::Motion DragInertia::Advance(double seconds, double currentZoom) {
    Motion motion;
    if (!coasting_ || held_) {
        return motion;
    }
    double zoom = currentZoom;
    // Time short of a whole step waits for the next call: 0.05 seconds run two steps and carry
    // about 0.01 over.
    carried_ += seconds;
    bool stopped = false;
    while (carried_ >= kStep && !stopped) {
        carried_ -= kStep;
        velocity_ = velocity_ * static_cast<float>(friction_);
        motion.pan += velocity_;
        const double zoomSpeed = (targetZoom_ - zoom) * kZoomEasing;
        zoom += zoomSpeed;
        stopped = velocity_.Length() <= kStopSpeed && std::abs(zoomSpeed) <= kStopSpeed;
    }
    // The stop counts as zooming too, so the map gets the exact target level in place of the eased
    // value just short of it.
    motion.zooming = zoom != currentZoom || stopped;
    motion.zoom = stopped ? targetZoom_ : zoom;
    if (stopped) {
        coasting_ = false;
        velocity_ = {};
        // Callbacks may add or clear callbacks, which would upset a loop over onStop_ itself, so a
        // copy is run.
        const auto callbacks = onStop_;
        for (const auto& callback : callbacks) {
            callback();
        }
    }
    return motion;
}

}  // namespace halden::platform
