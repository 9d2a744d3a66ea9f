// Delayed calls by name (Component::Invoke): each runs at the first frame
// after its delay, survives its component's deactivation and dies with it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halden::engine {

class Component;

class DelayedCalls {
  public:
    void Add(const Component& owner, std::string name, double dueTime, long long frame,
             std::function<void()> action);
    void Cancel(const Component& owner, const std::string& name);
    void CancelAll(const Component& owner);
    bool IsPending(const Component& owner, const std::string& name) const;

    // Runs, in the order they were asked, the calls due at this frame.
    void RunDue(long long frame, double now);
    // The clock time the first pending call is due at; infinity when none is.
    double NextDueTime() const;

  private:
    struct Call {
        const Component* owner;
        std::weak_ptr<const void> ownerAlive;
        std::string name;
        double dueTime;
        long long askedFrame;
        std::function<void()> action;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
};

}  // namespace halden::engine
