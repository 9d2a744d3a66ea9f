// Fault injection for the storage's file operations.
#include "platform/FaultInjector.h"

#include <thread>

namespace halden::platform {

void FaultInjector::Arm(int failingOperation, Persistence persistence) {
    failingOperation_ = failingOperation;
    persistence_ = persistence;
    // Counting restarts, so failingOperation is relative to this call: 1 is the very next
    // operation.
    count_ = 0;
    fired_ = false;
}

void FaultInjector::Disarm() {
    Arm(0, Persistence::Once);
}

void FaultInjector::SlowDown(std::chrono::microseconds delay) {
    delay_ = delay;
}

bool FaultInjector::ShouldFail() {
    std::this_thread::sleep_for(delay_.load());
    // The number is kept in a local, so two threads calling at once each judge their own
    // operation.
    const int count = ++count_;
    if (failingOperation_ == 0) {
        return false;
    }
    // Armed with 3, Once fails only the third operation, ForGood the third and all later ones.
    const bool fails = count == failingOperation_ ||
                       (persistence_ == Persistence::ForGood && count > failingOperation_);
    if (fails) {
        fired_ = true;
    }
    return fails;
}

}  // namespace halden::platform
