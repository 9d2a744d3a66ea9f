// Delayed calls by name on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Checks calls that a component schedules by name and that fire on the scene's virtual clock. Each
// test schedules closures on one host, advances the scene by frames or seconds, then compares the
// recorded calls. Nothing runs inside Invoke itself, so a test has to run frames before it can
// expect a result.
class Host : public Component {};

// The strings are declared before the scene, so they outlive it, and the host comes last because
// its initialiser needs the scene.
class DelayedCallsTest : public ::testing::Test {
  protected:
    std::vector<std::string> calls;
    Scene scene;
    Host& host = scene.Root().CreateChild("host").AddComponent<Host>();
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(DelayedCallsTest, RunsAtTheFirstFrameAfterItsDelay) {
    host.Invoke("HideMenu", 0.5, Note("hide"));
    EXPECT_TRUE(host.IsInvoking("HideMenu"));
    // The clock steps 1/60 s a frame: 29 frames make about 0.483 s, still short of 0.5, and the
    // 30th reaches it.
    scene.RunFrames(29);
    EXPECT_TRUE(calls.empty());
    scene.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(host.IsInvoking("HideMenu"));
}

TEST_F(DelayedCallsTest, ZeroDelayRunsInTheNextFrame) {
    host.Invoke("Now", 0, Note("now"));
    EXPECT_TRUE(calls.empty());
    scene.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"now"}));
}

TEST_F(DelayedCallsTest, CancelledByNameDoesNotRunAndOthersDo) {
    host.Invoke("A", 0.1, Note("a"));
    host.Invoke("B", 0.1, Note("b"));
    host.CancelInvoke("A");
    EXPECT_FALSE(host.IsInvoking("A"));
    scene.RunFor(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(DelayedCallsTest, RunsOnADeactivatedNode) {
    host.Invoke("A", 0.2, Note("a"));
    // Deactivating the node does not drop calls that are already pending.
    host.GetNode().SetActive(false);
    scene.RunFor(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(DelayedCallsTest, DiesWithItsComponent) {
    host.Invoke("A", 0.2, Note("a"));
    scene.Destroy(host.GetNode());
    scene.RunFor(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayedCallsTest, ScheduleOfSeveralStepsKeepsItsTiming) {
    // The layout-settling pattern: steps at d × i, the last at d × (n + 1).
    const double d = 0.05;
    const int n = 4;
    std::vector<long long> frames;
    for (int i = 0; i < n; ++i) {
        // One name may have several calls pending: each of the four keeps its own due time.
        host.Invoke("Step", d * i, [&] { frames.push_back(scene.FrameCount()); });
    }
    host.Invoke("Last", d * (n + 1), [&] { frames.push_back(scene.FrameCount()); });
    scene.RunFor(1);
    // At 60 frames a second 0.05 s is three frames, so steps 1 to 3 land on 3, 6 and 9 and the
    // last on 15; the zero delay still waits for frame 1.
    EXPECT_EQ(frames, (std::vector<long long>{1, 3, 6, 9, 15}));
}

TEST_F(DelayedCallsTest, ExceptionIsLoggedAndLaterCallsStillRun) {
    int errors = 0;
    LogSubscription subscription(
        [&](LogLevel level, const std::string&) { errors += level == LogLevel::Error ? 1 : 0; });
    // Both calls are due together with the throwing one scheduled first, so the good one shows the
    // exception was contained.
    host.Invoke("Bad", 0.1, [] { throw std::runtime_error("bad call"); });
    host.Invoke("Good", 0.1, Note("good"));
    scene.RunFor(1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"good"}));
}

}  // namespace
}  // namespace halden::engine
