// A typed factory of node trees: Template<T> builds a tree and returns its T
// component. It knows the class it builds without building (Type), so the
// screen stack can compare classes; a Template<Derived> converts to a
// Template<Base> and keeps the derived class.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/Node.h"

namespace halden::engine {

template <class T>
class Template {
  public:
    // The builder fills the (still detached) root node: components, children,
    // wiring. The tree comes to life when it is attached.
    using Builder = std::function<T&(Node& root)>;

    Template(std::string name, Builder builder)
        : name_(std::move(name)),
          type_(typeid(T)),
          build_([builder = std::move(builder)](Node& root) -> void* {
              return static_cast<void*>(&builder(root));
          }) {}

    template <class U>
    requires(std::derived_from<U, T> && !std::same_as<U, T>)
        Template(const Template<U>& derived)  // NOLINT: a screen template is a Menu template
        : name_(derived.Name()), type_(derived.Type()), build_([derived](Node& root) -> void* {
              U& built = derived.Build(root);
              return static_cast<void*>(static_cast<T*>(&built));
          }) {}

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }

    // One copy of the template under `parent`: built detached, then attached,
    // so the hooks see a complete, wired tree.
    T& Instantiate(Node& parent) const {
        auto root = Node::Create(parent.GetScene(), name_);
        T& built = Build(*root);
        parent.AddChild(std::move(root));
        return built;
    }

    // Builds into an existing detached node (used by converted templates).
    T& Build(Node& root) const { return *static_cast<T*>(build_(root)); }

  private:
    std::string name_;
    std::type_index type_;
    std::function<void*(Node&)> build_;
};

}  // namespace halden::engine
