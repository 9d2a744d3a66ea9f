// Delayed calls by name, run in the frame loop's delayed-call phase.
#include "engine/DelayedCalls.h"

#include <limits>

#include <algorithm>

#include <exception>

#include "engine/Component.h"
#include "engine/Log.h"

namespace halden::engine {

namespace {
// Keeps delayed calls in one list, in the order they were asked, and runs the due ones in RunDue.
// A call ends by being marked cancelled, whether it ran, was cancelled or lost its owner, and
// entries are erased only at the end of RunDue. An action can therefore add or cancel calls
// without shifting the indices of the walk.
constexpr double kTimeEpsilon = 1e-6;
}

void DelayedCalls::Add(const Component& owner, std::string name, double dueTime, long long frame,
                       std::function<void()> action) {
    calls_.push_back(
        {&owner, owner.AliveToken(), std::move(name), dueTime, frame, std::move(action)});
}

void DelayedCalls::Cancel(const Component& owner, const std::string& name) {
    for (auto& call : calls_) {
        if (call.owner == &owner && call.name == name) {
            call.cancelled = true;
        }
    }
}

void DelayedCalls::CancelAll(const Component& owner) {
    for (auto& call : calls_) {
        if (call.owner == &owner) {
            call.cancelled = true;
        }
    }
}

bool DelayedCalls::IsPending(const Component& owner, const std::string& name) const {
    for (const auto& call : calls_) {
        // The address alone could match a new component placed where a dead owner was, so the
        // token must still be alive too.
        if (call.owner == &owner && call.name == name && !call.cancelled &&
            !call.ownerAlive.expired()) {
            return true;
        }
    }
    return false;
}

double DelayedCalls::NextDueTime() const {
    double first = std::numeric_limits<double>::infinity();
    for (const Call& call : calls_) {
        if (!call.cancelled && !call.ownerAlive.expired()) {
            first = std::min(first, call.dueTime);
        }
    }
    return first;
}

void DelayedCalls::RunDue(long long frame, double now) {
    // Calls asked while these run wait for a later frame: walk only what was
    // there when the phase began.
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        Call& call = calls_[i];
        if (call.cancelled || call.ownerAlive.expired()) {
            call.cancelled = true;
            continue;
        }
        // Asked in frame 10, a call can run from frame 11 on. Due at 2.5, it already runs at
        // 2.4999995, which absorbs rounding in the clock.
        if (call.askedFrame >= frame || now + kTimeEpsilon < call.dueTime) {
            continue;
        }
        call.cancelled = true;  // it runs once, even if it asks for itself again
        // Moved out because the action may add calls, and a growing vector would relocate the
        // function while it runs. `call` may dangle after that, so the error message goes through
        // calls_[i].
        auto action = std::move(call.action);
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("Exception in delayed call " + calls_[i].name + ": " + e.what());
        }
    }
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

}  // namespace halden::engine
