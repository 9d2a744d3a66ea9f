// Makes the Nth write, fsync or rename of a storage fail, once or from then
// on for good, so tests can show that a save interrupted at any step leaves
// the old file or the new one. Disarmed, it only counts.
#pragma once

#include <atomic>

namespace halden::platform {

class FaultInjector {
  public:
    enum class Persistence { Once, ForGood };

    void Arm(int failingOperation, Persistence persistence);
    void Disarm();

    // Counts one operation; true when it must fail.
    bool ShouldFail();
    bool HasFired() const { return fired_; }
    int OperationCount() const { return count_; }

  private:
    int failingOperation_ = 0;  // 0: disarmed
    Persistence persistence_ = Persistence::Once;
    // Counted from the frame loop and the background writer alike.
    std::atomic<int> count_ = 0;
    std::atomic<bool> fired_ = false;
};

}  // namespace halden::platform
