// Makes the Nth write, fsync or rename of a storage fail, once or from then
// on for good, so tests can show that a save interrupted at any step leaves
// the old file or the new one; or makes each of them slow, as a loaded disk
// is. Disarmed, it only counts.
#pragma once

#include <atomic>
#include <chrono>

namespace halden::platform {

class FaultInjector {
  public:
    enum class Persistence { Once, ForGood };

    void Arm(int failingOperation, Persistence persistence);
    void Disarm();
    // Each operation from now on takes at least `delay` (zero: no wait).
    void SlowDown(std::chrono::microseconds delay);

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
    std::atomic<std::chrono::microseconds> delay_{};
};

}  // namespace halden::platform
