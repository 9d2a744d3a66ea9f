// A node of the scene tree: a name, an active flag, owned children in order,
// a rectangle and owned components. Nodes are created detached
// (Node::Create) or as children; a detached tree comes to life, with its
// Awake and OnEnable hooks, when it is attached under the scene's root.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace halden::engine {

class Component;
class Scene;

class Node : public Object {
  public:
    static std::unique_ptr<Node> Create(Scene& scene, std::string name);
    ~Node() override;

    // Identity.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return scene_; }
    // Drawn from the scene once, at construction, so moving the node in the tree does not change
    // it.
    unsigned long long CreationIndex() const { return creationIndex_; }
    std::string Path() const;  // names from the root, joined by '/'

    // Tree.
    Node* Parent() const { return parent_; }
    Node& CreateChild(std::string name);
    Node& AddChild(std::unique_ptr<Node> child);
    void SetParent(Node& newParent);
    size_t ChildCount() const { return children_.size(); }
    // Throws std::out_of_range for an index past the end, unlike SetSiblingIndex, which clamps.
    Node& Child(size_t index) const { return *children_.at(index); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Node* Find(std::string_view path) const;  // relative path "a/b/c"
    bool IsDescendantOf(const Node& ancestor) const;

    // Activity.
    bool ActiveSelf() const { return activeSelf_; }
    // True only while this node and every ancestor up to the root are switched on; a detached tree
    // that was never attached reports false even where ActiveSelf is true.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    // Placement.
    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Scene;

    Node(Scene& scene, std::string name);
    Component& Attach(std::unique_ptr<Component> component);
    void RefreshActivity();
    void BecomeActive();
    void BecomeInactive();
    bool ParentActive() const;
    std::unique_ptr<Node> Detach();

    Scene& scene_;
    std::string name_;
    unsigned long long creationIndex_;
    // Not owned: the parent owns this node through its children_. AddChild sets the link and
    // Detach clears it.
    Node* parent_ = nullptr;
    // The order is the sibling order, which Find and the component searches follow when several
    // children match.
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Refers back to this node, so the node's address must stay fixed; moving between parents only
    // hands over the unique_ptr.
    RectTransform rect_{*this};
    bool activeSelf_ = true;
    // A stored result of activeSelf_ and ParentActive(), brought up to date by RefreshActivity.
    // Changing activeSelf_ or the parent without that call leaves it stale for the whole subtree.
    bool activeInHierarchy_ = false;
    bool isRoot_ = false;
    bool destroyPending_ = false;
};

// The reference is taken before ownership passes to the node. On an active node the component is
// activated inside Attach, so fields the caller sets on the returned reference come too late for
// those first hooks; build the node detached or inactive when they matter.
template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
}

// Matches derived types as well, so asking for a base class returns the first component attached
// that inherits from it, or null.
template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

// Searches depth first, this node before its children, and stops at the first match. It tests
// activeSelf_ rather than activeInHierarchy_, so it also works in a detached tree; a child that is
// switched off hides its whole subtree.
template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) {
        return nullptr;
    }
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeSelf_) {
            continue;
        }
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

// Uses a stack in place of recursion but visits in the same order as GetComponentInChildren.
// Children are pushed last to first so that the first is popped next: for a node with children A
// (holding A1) and B, the order is the node, A, A1, B.
template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<const Node*> pending{this};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (!includeInactive && !node->activeSelf_) {
            continue;
        }
        for (const auto& component : node->components_) {
            if (auto* typed = dynamic_cast<T*>(component.get())) {
                found.push_back(typed);
            }
        }
        for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
    return found;
}

// Starts at this node itself, so its own component wins over an ancestor's, and takes no account
// of whether the nodes are active.
template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (T* found = node->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace halden::engine
