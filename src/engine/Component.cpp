// A component's routines, delayed calls and enabled state, kept by its scene.
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeParts.h"
#include "engine/Scene.h"

namespace halden::engine {

// Forwards a component's requests to the scene it reaches through its node. Routines and delayed
// calls are registered with the component as owner, which is how StopAllCoroutines and
// CancelInvoke find them again. Apart from SetEnabled and Destroy, the methods here use node_
// unchecked, so the component must already be attached.
Scene& Component::GetScene() const {
    return node_->GetScene();
}

const std::string& Component::Name() const {
    return node_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The parts are refreshed even on an inactive node, and before Activate or Deactivate runs.
    if (node_) {
        NodeParts::Refresh(*node_);
    }
    if (!node_ || !node_->ActiveInHierarchy()) {
        return;
    }
    if (enabled) {
        GetScene().Activate(*this);
    } else {
        GetScene().Deactivate(*this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Only the node's activity counts: a disabled component on an active node can still start a
    // routine.
    if (!node_->ActiveInHierarchy()) {
        Log::Error("Routine couldn't be started because " + node_->Name() + " is inactive");
        return {};
    }
    return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    GetScene().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    GetScene().Routines().StopAll(*this);
}

void Component::Invoke(const std::string& name, double seconds, std::function<void()> action) {
    Scene& scene = GetScene();
    // Asked at time 2.0 with 0.5 seconds, the call is due at 2.5; the frame count keeps even a
    // zero delay from running in the asking frame.
    scene.Delayed().Add(*this, name, scene.Time() + seconds, scene.FrameCount(), std::move(action));
}

void Component::CancelInvoke(const std::string& name) {
    GetScene().Delayed().Cancel(*this, name);
}

void Component::CancelInvoke() {
    GetScene().Delayed().CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return GetScene().Delayed().IsPending(*this, name);
}

void Component::Destroy(Node& node) const {
    node.GetScene().Destroy(node);
}

}  // namespace halden::engine
