// A handle to a scene object that can outlive it: it reads as empty once the
// object has been destroyed (at the end of the frame its destruction was
// asked in).
#pragma once

#include <memory>
#include <utility>

namespace halden::engine {

template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target) : target_(target) {  // NOLINT: implicit, like a pointer
        if (target) {
            alive_ = target->AliveToken();
        }
    }
    Weak(T& target) : Weak(&target) {}  // NOLINT

    template <class U>
    requires std::convertible_to<U*, T*> Weak(const Weak<U>& other)
        : target_(other.Get()) {  // NOLINT
        if (target_) {
            alive_ = target_->AliveToken();
        }
    }

    T* Get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Weak& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

// A callback that calls `method` on `target` while the object lives and does
// nothing once it has gone: for a service that outlives the scene object
// that handed it the callback.
template <class T, class... Args>
auto WhileAlive(T* target, void (T::*method)(Args...)) {
    return [self = Weak<T>(target), method](Args... args) {
        if (T* alive = self.Get()) {
            (alive->*method)(std::forward<Args>(args)...);
        }
    };
}

}  // namespace halden::engine
