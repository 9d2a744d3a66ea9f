// Fault injection for the storage's file operations.
#include "platform/FaultInjector.h"

namespace halden::platform {

void FaultInjector::Arm(int failingOperation, Persistence persistence) {
    failingOperation_ = failingOperation;
    persistence_ = persistence;
    count_ = 0;
    fired_ = false;
}

void FaultInjector::Disarm() {
    Arm(0, Persistence::Once);
}

bool FaultInjector::ShouldFail() {
    const int count = ++count_;
    if (failingOperation_ == 0) {
        return false;
    }
    const bool fails = count == failingOperation_ ||
                       (persistence_ == Persistence::ForGood && count > failingOperation_);
    if (fails) {
        fired_ = true;
    }
    return fails;
}

}  // namespace halden::platform
