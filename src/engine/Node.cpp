// The node tree: children, activation spread down the tree, lookup by path.
#include "engine/Node.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace halden::engine {

// Calls new directly because the constructor is private and out of reach of std::make_unique.
std::unique_ptr<Node> Node::Create(Scene& scene, std::string name) {
    return std::unique_ptr<Node>(new Node(scene, std::move(name)));
}

Node::Node(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), creationIndex_(scene.NextCreationIndex()) {}

// Children are destroyed first, while this node and its components still exist. Each component is
// then unregistered before its memory goes, so the scene is told while the reference is still
// valid.
Node::~Node() {
    children_.clear();
    for (auto& component : components_) {
        scene_.Unregister(*component);
    }
}

// The root's own name is left out, so a node "b" under "a" under the root gives "a/b". In a
// detached tree the path starts at the topmost node.
std::string Node::Path() const {
    if (!parent_ || parent_->isRoot_) {
        return name_;
    }
    return parent_->Path() + "/" + name_;
}

Node& Node::CreateChild(std::string name) {
    return AddChild(Create(scene_, std::move(name)));
}

// The parent link is set before RefreshActivity, which reads it through ParentActive. Under an
// active parent the child's activation hooks therefore run before this returns.
Node& Node::AddChild(std::unique_ptr<Node> child) {
    Node& added = *child;
    added.parent_ = this;
    children_.push_back(std::move(child));
    added.RefreshActivity();
    return added;
}

// Moving under itself or a descendant is refused silently, as it would cut the subtree off in a
// cycle of owners. Activity is compared only after the move, so going from one active parent to
// another sets off no activation or deactivation.
void Node::SetParent(Node& newParent) {
    if (&newParent == parent_ || newParent.IsDescendantOf(*this) || &newParent == this) {
        return;
    }
    auto self = Detach();
    newParent.AddChild(std::move(self));
}

// Leaves activeInHierarchy_ as it was; SetParent relies on the AddChild that follows to settle it.
// Returns null for a node without a parent.
std::unique_ptr<Node> Node::Detach() {
    if (!parent_) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

size_t Node::SiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

// The index is the final position, counted after the node has been taken out, and is clamped to
// the last place. Moving A to 2 in A, B, C, D leaves B, C, D, and inserting at 2 gives B, C, A, D.
void Node::SetSiblingIndex(size_t index) {
    if (!parent_) {
        return;
    }
    auto& siblings = parent_->children_;
    const size_t from = SiblingIndex();
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(parent_->children_.size() - 1);
    }
}

// Takes one name per turn: "a/b" looks for "a" among the children, then for "b" among those of
// "a". The first of several siblings with the same name wins, with no way back to the others,
// inactive nodes are found too, and an empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Node* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        node = next;
    }
    return const_cast<Node*>(node);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* node = parent_; node; node = node->parent_) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshActivity();
}

// The root has no parent and counts as if it had an active one. Any other node without a parent is
// inactive, which keeps a detached tree asleep.
bool Node::ParentActive() const {
    return isRoot_ || (parent_ && parent_->activeInHierarchy_);
}

// Acts only when the wanted state differs from the stored one, so repeated calls do not activate
// or deactivate twice.
void Node::RefreshActivity() {
    const bool shouldBeActive = activeSelf_ && ParentActive();
    if (shouldBeActive && !activeInHierarchy_) {
        BecomeActive();
    } else if (!shouldBeActive && activeInHierarchy_) {
        BecomeInactive();
    }
}

// Hooks may add or destroy components and children, or switch this node off
// again: the walks go by index over what existed when they began, and check
// before each call that it still applies.
void Node::BecomeActive() {
    // Set before any hook runs, since the children's ParentActive reads it and a hook that
    // switches the node off must find it on to have an effect.
    activeInHierarchy_ = true;
    const size_t componentCount = components_.size();
    // The starting count leaves out components added by a hook, which Attach has already
    // activated; the live size guards against a list that has shrunk.
    for (size_t i = 0; i < componentCount && i < components_.size() && activeInHierarchy_; ++i) {
        scene_.Activate(*components_[i]);
    }
    std::vector<Node*> children;
    for (auto& child : children_) {
        children.push_back(child.get());
    }
    for (Node* child : children) {
        if (!activeInHierarchy_) {
            break;
        }
        // A child that a hook moved to another parent was already refreshed by that parent's
        // AddChild.
        if (child->parent_ == this) {
            child->RefreshActivity();
        }
    }
}

void Node::BecomeInactive() {
    activeInHierarchy_ = false;
    const size_t componentCount = components_.size();
    for (size_t i = 0; i < componentCount && i < components_.size() && !activeInHierarchy_; ++i) {
        scene_.Deactivate(*components_[i]);
    }
    std::vector<Node*> children;
    for (auto& child : children_) {
        children.push_back(child.get());
    }
    for (Node* child : children) {
        if (activeInHierarchy_) {
            break;
        }
        if (child->parent_ == this) {
            child->RefreshActivity();
        }
    }
}

// The component gets its node and is registered before it is activated, so its hooks can use both.
// On an inactive node activation waits for BecomeActive.
Component& Node::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached.node_ = this;
    components_.push_back(std::move(component));
    scene_.Register(attached);
    if (activeInHierarchy_) {
        scene_.Activate(attached);
    }
    return attached;
}

}  // namespace halden::engine
