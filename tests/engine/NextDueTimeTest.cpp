// When the scene next has work: what a player that sleeps while the scene is
// idle wakes up for, on the virtual clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Checks the time at which a scene next needs to run, as seen from outside through NextDueTime.
// The fixture brings a scene with one Waiter to rest; tests then add delayed calls, routines, new
// nodes or clips and read the due time before and after running the scene. Infinity means nothing
// is pending, and a due time equal to the current time means the next frame has work.
constexpr double kNever = std::numeric_limits<double>::infinity();

class Waiter : public Component {
  public:
    Routine Seconds(double seconds) { co_await WaitForSeconds{seconds}; }
    // The routine keeps a reference to the flag, not its value, so the caller's variable must live
    // until the routine has ended.
    Routine Until(const bool& flag) {
        co_await WaitUntil{[&flag] { return flag; }};
    }
};

class NextDueTimeTest : public ::testing::Test {
  protected:
    NextDueTimeTest() {
        waiter = &scene.Root().CreateChild("Waiter").AddComponent<Waiter>();
        // Without this frame the waiter's own pending start would count as due work, and the scene
        // would not begin idle.
        scene.RunFrames(1);  // the start step has run
    }

    double DueIn() const { return scene.NextDueTime() - scene.Time(); }

    Scene scene;
    Waiter* waiter = nullptr;
};

TEST_F(NextDueTimeTest, AnIdleSceneWaitsForNothing) {
    EXPECT_EQ(scene.NextDueTime(), kNever);
}

TEST_F(NextDueTimeTest, TheFirstDelayedCallOrTimedRoutineSetsTheWakeUp) {
    int calls = 0;
    waiter->Invoke("Later", 2, [&calls] { ++calls; });
    waiter->StartCoroutine(waiter->Seconds(5));
    EXPECT_NEAR(DueIn(), 2, 1e-9);

    scene.RunFor(2);
    EXPECT_EQ(calls, 1) << "the call ran when it was due";
    // The routine was started at the same moment as the call, so 5 - 2 = 3 seconds remain, give or
    // take 0.025.
    EXPECT_NEAR(DueIn(), 3, 1.5 / 60) << "the routine is next";
    scene.RunFor(3.1);
    EXPECT_EQ(scene.NextDueTime(), kNever);

    waiter->Invoke("Cancelled", 1, [] {});
    waiter->CancelInvoke("Cancelled");
    EXPECT_EQ(scene.NextDueTime(), kNever) << "a cancelled call wakes nothing";
}

TEST_F(NextDueTimeTest, WorkForTheNextFrameIsDueNow) {
    bool flag = false;
    waiter->StartCoroutine(waiter->Until(flag));
    EXPECT_EQ(DueIn(), 0) << "a condition is checked every frame";
    flag = true;
    scene.RunFrames(1);
    EXPECT_EQ(scene.NextDueTime(), kNever);

    Node& later = scene.Root().CreateChild("Later");
    later.AddComponent<Waiter>();
    EXPECT_EQ(DueIn(), 0) << "a start step waits";
    scene.RunFrames(1);
    EXPECT_EQ(scene.NextDueTime(), kNever);

    scene.Destroy(later);
    EXPECT_EQ(DueIn(), 0) << "a destruction waits";
}

TEST_F(NextDueTimeTest, APlayingClipNeedsEveryFrameUntilItEnds) {
    auto& clips = scene.Root().CreateChild("Panel").AddComponent<Animation>();
    AnimationClip fade("Fade", 0.5f);
    fade.AddTrack("", AnimatedProperty::Alpha, {{0, 0}, {0.5f, 1}});
    clips.AddClip(fade);
    // Uses up the new component's start step, so that only Play can make the scene due.
    scene.RunFrames(1);
    EXPECT_EQ(scene.NextDueTime(), kNever);
    clips.Play("Fade");
    EXPECT_EQ(DueIn(), 0);
    scene.RunFor(0.6);
    EXPECT_EQ(scene.NextDueTime(), kNever) << "an ended clip needs nothing";
}

}  // namespace
}  // namespace halden::engine
