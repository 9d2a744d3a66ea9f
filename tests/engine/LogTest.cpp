// The log's subscribers across threads: one that leaves is never called
// again, even by a line already under way on another thread, and one may
// log or unsubscribe from inside its own call.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace halden::engine {
namespace {

// A line delivered on another thread holds there, inside a subscriber,
// until released.
class HeldLine {
  public:
    // Called by the subscriber that holds the line.
    void Hold() {
        entered_.count_down();
        release_.wait();
    }
    void Start(const std::string& text) {
        writer_ = std::thread([text] { Log::Info(text); });
        entered_.wait();
    }
    void Release() {
        release_.count_down();
        writer_.join();
    }

  private:
    std::latch entered_{1};
    std::latch release_{1};
    std::thread writer_;
};

// The first subscriber holds the line; the second leaves meanwhile, before
// its turn in that line.
TEST(LogTest, ALineUnderWayIsNotDeliveredToASubscriberThatLeftMeanwhile) {
    HeldLine held;
    const LogSubscription holder([&](LogLevel, const std::string&) { held.Hold(); });
    std::atomic<bool> left = false;
    std::atomic<int> callsAfterLeaving = 0;
    auto leaving = std::make_unique<LogSubscription>(
        [&](LogLevel, const std::string&) { callsAfterLeaving += left ? 1 : 0; });
    held.Start("line");
    leaving.reset();
    left = true;
    held.Release();
    EXPECT_EQ(callsAfterLeaving, 0);
}

// The subscriber is inside its call on another thread when it leaves: the
// unsubscribe returns only once that call is over, so the subscriber's state
// (ended right after) is never used after its end.
TEST(LogTest, UnsubscribingWaitsForACallUnderWayOnAnotherThread) {
    HeldLine held;
    std::mutex mutex;
    std::condition_variable changed;
    bool unsubscribed = false;
    bool callEndedBeforeTheUnsubscribe = false;
    auto subscription = std::make_unique<LogSubscription>([&](LogLevel, const std::string&) {
        held.Hold();
        const std::lock_guard lock(mutex);
        callEndedBeforeTheUnsubscribe = !unsubscribed;
    });
    held.Start("line");
    std::thread leaver([&] {
        subscription.reset();
        const std::lock_guard lock(mutex);
        unsubscribed = true;
        changed.notify_all();
    });
    {
        // A fault shows within microseconds; waiting longer only slows the
        // passing run.
        std::unique_lock lock(mutex);
        EXPECT_FALSE(changed.wait_for(lock, std::chrono::milliseconds(100), [&] {
            return unsubscribed;
        })) << "the unsubscribe returned while the call was under way";
    }
    held.Release();
    leaver.join();
    EXPECT_TRUE(callEndedBeforeTheUnsubscribe);
}

TEST(LogTest, ASubscriberMayLogAndUnsubscribeFromInsideItsOwnCall) {
    std::vector<std::string> seen;
    int id = 0;
    id = Log::Subscribe([&](LogLevel, const std::string& text) {
        seen.push_back(text);
        if (text == "echo") {
            Log::Info("echoed");
        }
        if (text == "leave") {
            Log::Unsubscribe(id);
        }
    });
    for (const char* line : {"echo", "leave", "after"}) {
        Log::Info(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"echo", "echoed", "leave"}));
}

// Leaving from inside its own call while another thread holds a call of the
// same subscriber waits for that one only.
TEST(LogTest, LeavingFromInsideItsCallWaitsForTheOtherThreadsCallOnly) {
    HeldLine held;
    std::thread releaser;
    std::atomic<int> calls = 0;
    int id = 0;
    id = Log::Subscribe([&](LogLevel, const std::string& text) {
        ++calls;
        if (text == "held") {
            held.Hold();
        } else if (text == "leave") {
            releaser = std::thread([&held] { held.Release(); });
            Log::Unsubscribe(id);
        }
    });
    held.Start("held");
    Log::Info("leave");
    Log::Info("after");
    releaser.join();
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace halden::engine
