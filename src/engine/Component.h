// Base of every behaviour attached to a node: screens, services, UI parts.
// The scene calls the hooks in this order of life:
//   Awake      when the node is created (or at its first activation if it was
//              created inactive), once;
//   OnEnable   each time it becomes active in the hierarchy, also at creation;
//   Start      once, at the beginning of the first frame after creation in
//              which it is active, before that frame's updates;
//   Update     every frame while active;
//   OnDisable  when it stops being active (also before destruction);
//   OnDestroy  when its node leaves the tree, at the end of a frame.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"

namespace halden::engine {

class Node;
class Scene;

class Component : public Object {
  public:
    ~Component() override = default;

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    const std::string& Name() const;

    // A disabled component keeps its node but gets no Update.
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines bound to this component: they stop when its node is
    // deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed calls by name: they run at the first frame after their delay,
    // survive deactivation, and die with the component.
    void Invoke(const std::string& name, double seconds, std::function<void()> action);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Destruction of a node takes effect at the end of the frame.
    void Destroy(Node& node) const;

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // Whether the component has work in the coming frames that nothing else
    // announces (a clip playing, a view gliding): a player that sleeps while
    // the scene is idle keeps stepping it then.
    virtual bool NeedsFrames() const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class Node;
    friend class Scene;

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    size_t sceneSlot_ = 0;        // index in the scene's list of components
};

}  // namespace halden::engine

#include "engine/Node.h"

namespace halden::engine {

// Inline: the scene asks it of every component at every frame.
inline bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

}  // namespace halden::engine
