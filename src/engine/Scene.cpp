// The frame loop and the life of components: hooks, updates, destruction.
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/FramePhases.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace halden::engine {

// Runs a tree of nodes and its components frame by frame. Components also sit in one flat list,
// each knowing its slot; leaving empties the slot instead of erasing it, so loops that walk by
// index stay valid while hooks add or remove components. Destruction takes two steps: Destroy only
// marks a node, and the last phase of Tick runs the hooks, frees the subtrees and then closes gaps
// in the list. Component hooks run through Guard, so an exception ends just that call.
Scene::Scene() : root_(Node::Create(*this, "")) {
    root_->isRoot_ = true;
    root_->RefreshActivity();
}

Scene::~Scene() {
    // Components learn of the end of the scene as of any destruction, so
    // services clear what they published.
    DestroyNow(*root_);
    // DestroyNow runs the root's hooks but frees only nodes that have a parent, so the tree itself
    // goes here, while the component list, routines and delayed calls still exist.
    root_.reset();
}

void Scene::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond > 0) {
        targetFrameRate_ = framesPerSecond;
    }
}

void Scene::Tick(double deltaTime) {
    deltaTime_ = deltaTime;
    time_ += deltaTime;
    ++frame_;
    {
        const FramePhases::Scope phase(FramePhase::Starts);
        RunStarts();
    }
    {
        const FramePhases::Scope phase(FramePhase::Input);
        input_.BeginFrame();
        if (inputRouter_) {
            Guard("input", inputRouter_);
        }
    }
    for (const auto& hook : frameHooks_) {
        Guard("frame hook", hook);
    }
    {
        const FramePhases::Scope phase(FramePhase::Updates);
        RunUpdates();
    }
    {
        const FramePhases::Scope phase(FramePhase::Routines);
        routines_.ResumeDue();
    }
    {
        const FramePhases::Scope phase(FramePhase::Delayed);
        delayed_.RunDue(frame_, time_);
    }
    {
        const FramePhases::Scope phase(FramePhase::Routines);
        routines_.ResumeEndOfFrame();
    }
    const FramePhases::Scope phase(FramePhase::Destroy);
    DestroyMarked();
}

void Scene::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        Tick(FrameLength());
    }
}

void Scene::RunFor(double seconds) {
    // Rounds to the nearest frame: at 60 frames per second, 0.5 s runs 30 frames and 0.02 s (1.2
    // frames) runs 1.
    RunFrames(static_cast<int>(std::llround(seconds * targetFrameRate_)));
}

double Scene::NextDueTime() const {
    if (!marked_.empty()) {
        return time_;
    }
    for (const Component* component : components_) {
        if (component && component->IsActiveAndEnabled() &&
            (!component->started_ || component->NeedsFrames())) {
            return time_;
        }
    }
    return std::min(delayed_.NextDueTime(), routines_.NextResumeTime(time_));
}

void Scene::Guard(const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what);
    }
}

void Scene::Register(Component& component) {
    component.sceneSlot_ = components_.size();
    components_.push_back(&component);
    ++liveComponents_;
}

void Scene::Unregister(Component& component) {
    // The slot must still hold this very component, so a repeated call does not lower the live
    // count twice.
    if (component.sceneSlot_ < components_.size() &&
        components_[component.sceneSlot_] == &component) {
        components_[component.sceneSlot_] = nullptr;
        --liveComponents_;
    }
    routines_.StopAll(component);
    delayed_.CancelAll(component);
}

// The flags are set before the hooks run, so a hook that leads back here does not run twice. Awake
// runs even for a disabled component; the test for OnEnable comes after it and so sees what Awake
// changed.
void Scene::Activate(Component& component) {
    if (!component.awoken_) {
        component.awoken_ = true;
        Guard("Awake", [&] { component.Awake(); });
    }
    if (component.enabled_ && !component.enabledCalled_ && component.node_->ActiveInHierarchy()) {
        component.enabledCalled_ = true;
        Guard("OnEnable", [&] { component.OnEnable(); });
    }
}

void Scene::Deactivate(Component& component) {
    routines_.StopAll(component);
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        Guard("OnDisable", [&] { component.OnDisable(); });
    }
}

void Scene::RunStarts() {
    // The count is taken up front: a component registered by a Start hook waits for the next
    // frame. Indexing is needed because registering may reallocate the list.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && !component->started_ && component->IsActiveAndEnabled()) {
            component->started_ = true;
            Guard("Start", [&] { component->Start(); });
        }
    }
}

void Scene::RunUpdates() {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->started_ && component->IsActiveAndEnabled()) {
            Guard("Update", [&] { component->Update(); });
        }
    }
}

void Scene::Destroy(Node& node) {
    // The root is never marked, and a second mark on the same node does nothing.
    if (&node == root_.get() || node.destroyPending_) {
        return;
    }
    node.destroyPending_ = true;
    marked_.emplace_back(&node);
}

void Scene::DestroyMarked() {
    // OnDestroy hooks may mark more nodes; those go in this same pass.
    while (!marked_.empty()) {
        // The list is moved out so that marks made by hooks go to a fresh list and do not disturb
        // this loop.
        std::vector<Weak<Node>> marked = std::move(marked_);
        marked_.clear();
        for (Weak<Node>& handle : marked) {
            Node* node = handle.Get();
            // A node already freed along with an ancestor gives null here.
            if (node) {
                DestroyNow(*node);
            }
        }
    }
    Compact();
}

void Scene::DestroyNow(Node& node) {
    if (node.activeInHierarchy_) {
        node.BecomeInactive();
    }
    CallDestroyHooks(node);
    if (node.parent_) {
        node.Detach();  // the returned owner frees the subtree here
    }
}

// Children come before their parent's components. The pending flag covers the whole subtree, so
// Destroy on a node inside it is ignored, and clearing awoken_ limits OnDestroy to one call for
// components that had Awake.
void Scene::CallDestroyHooks(Node& node) {
    node.destroyPending_ = true;
    for (size_t i = 0; i < node.children_.size(); ++i) {
        CallDestroyHooks(*node.children_[i]);
    }
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component& component = *node.components_[i];
        if (component.awoken_) {
            component.awoken_ = false;
            Guard("OnDestroy", [&] { component.OnDestroy(); });
        }
    }
}

void Scene::Compact() {
    // Compacts once at least half the slots plus 64 spare ones are empty: 100 live components wait
    // until the list has 264 slots. Survivors keep their order.
    if (liveComponents_ * 2 + 64 > components_.size()) {
        return;
    }
    size_t next = 0;
    for (Component* component : components_) {
        if (component) {
            component->sceneSlot_ = next;
            components_[next++] = component;
        }
    }
    components_.resize(next);
}

}  // namespace halden::engine
