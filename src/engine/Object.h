// Base of everything that lives in the scene (nodes and components): it owns
// the token that Weak<T> handles watch, so a handle reads empty once its
// target is gone.
#pragma once

#include <memory>

namespace halden::engine {

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> AliveToken() const { return alive_; }

  private:
    std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

}  // namespace halden::engine
