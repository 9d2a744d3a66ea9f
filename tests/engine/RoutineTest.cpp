// Routines on the virtual clock: each wait, nesting, binding to the node and
// error containment.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Starts routines on a component and moves a virtual clock by running frames, with no real
// waiting. The routines write a note on either side of their waits, so the order and number of
// notes show how far each one got. StartCoroutine runs the body up to its first wait before it
// returns; RunFrames and RunFor then resume it. The vectors, flags and nodes are passed to the
// routines by reference, so they have to outlive any routine that may still resume.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
  protected:
    // Declared before the scene and so destroyed after it, since suspended routines hold
    // references to it.
    std::vector<std::string> steps;
    Scene scene;
    Host& host = scene.Root().CreateChild("host").AddComponent<Host>();
};

Routine WaitThenNote(std::vector<std::string>& steps, double seconds) {
    steps.push_back("before");
    co_await WaitForSeconds{seconds};
    steps.push_back("after");
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesWhenTheWaitIsOver) {
    host.StartCoroutine(WaitThenNote(steps, 0.5));
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    // A frame is 1/60 s: 29 frames make about 0.483 s, still short of the wait, and the 30th
    // reaches 0.5 s.
    scene.RunFrames(29);
    EXPECT_EQ(steps.size(), 1u);
    scene.RunFrames(1);  // the frame whose clock reaches 0.5 s
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, ThirtySecondWaitCostsNoRealTime) {
    host.StartCoroutine(WaitThenNote(steps, 30));
    const auto began = std::chrono::steady_clock::now();
    // 30 s are 1,800 frames, which must all run within one real second; a loop that slept to keep
    // pace would fail.
    scene.RunFor(30);
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(steps.back(), "after");
    EXPECT_LT(realSeconds, 1.0);
}

Routine FrameByFrame(std::vector<long long>& frames, Scene& scene) {
    frames.push_back(scene.FrameCount());
    co_await NextFrame{};
    frames.push_back(scene.FrameCount());
    co_await NextFrame{};
    frames.push_back(scene.FrameCount());
}

TEST_F(RoutineTest, NextFrameResumesOneFrameLater) {
    std::vector<long long> frames;
    // The routine starts at frame 3, so the numbers show it counting from its own start. It notes
    // 3 at once, then 4 and 5, and is finished before the last three frames.
    scene.RunFrames(3);
    host.StartCoroutine(FrameByFrame(frames, scene));
    scene.RunFrames(5);
    EXPECT_EQ(frames, (std::vector<long long>{3, 4, 5}));
}

Routine UntilFlag(bool& flag, std::vector<std::string>& steps) {
    // The flag is captured by reference so that each check reads its present value; a copy would
    // stay false and the wait would not end.
    co_await WaitUntil{[&flag] { return flag; }};
    steps.push_back("flag seen");
}

TEST_F(RoutineTest, WaitUntilResumesOnTheFirstFrameItsConditionHolds) {
    bool flag = false;
    host.StartCoroutine(UntilFlag(flag, steps));
    scene.RunFrames(10);
    EXPECT_TRUE(steps.empty());
    flag = true;
    scene.RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"flag seen"}));
}

class Journal : public Component {
  public:
    // Must be set before the first frame, because Update follows the pointer without a check.
    std::vector<std::string>* steps = nullptr;

  protected:
    void Update() override { steps->push_back("update"); }
};

Routine EndOfFrame(std::vector<std::string>& steps) {
    co_await WaitForEndOfFrame{};
    steps.push_back("end of frame");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesUpdates) {
    Journal& journal = host.GetNode().AddComponent<Journal>();
    journal.steps = &steps;
    scene.RunFrames(1);
    // Drops the note of the warm-up frame, so that what remains comes from the frame in which the
    // routine waits.
    steps.clear();
    host.StartCoroutine(EndOfFrame(steps));
    scene.RunFrames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"update", "end of frame"}));
}

Routine Inner(std::vector<std::string>& steps) {
    steps.push_back("inner starts");
    co_await WaitForSeconds{1};
    steps.push_back("inner ends");
}

Routine Outer(std::vector<std::string>& steps) {
    steps.push_back("outer starts");
    // The awaited routine starts within the same call, with no frame in between, and an exception
    // it lets out comes back at this point.
    co_await Inner(steps);
    steps.push_back("outer goes on");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
    host.StartCoroutine(Outer(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"outer starts", "inner starts"}));
    // One second is 60 frames and the inner wait ends on the last of them, so the outer routine
    // has to go on in that same frame.
    scene.RunFor(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer starts", "inner starts", "inner ends",
                                               "outer goes on"}));
}

TEST_F(RoutineTest, RoutineOfADeactivatedNodeNeverResumes) {
    host.StartCoroutine(WaitThenNote(steps, 0.1));
    host.GetNode().SetActive(false);
    scene.RunFor(1);
    // Activating the node again does not revive the routine: its wait of 0.1 s is long over, yet
    // "after" is still not noted.
    host.GetNode().SetActive(true);
    scene.RunFor(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, RoutineOfADestroyedNodeNeverResumes) {
    host.StartCoroutine(Outer(steps));
    // The node goes at the end of the next frame, long before the one-second wait is over. Neither
    // the inner routine nor the outer one awaiting it goes on.
    scene.Destroy(host.GetNode());
    scene.RunFor(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer starts", "inner starts"}));
}

TEST_F(RoutineTest, RoutineOnAnInactiveNodeDoesNotStart) {
    host.GetNode().SetActive(false);
    // Not even "before" is noted: the body is not entered, though the wait would be zero.
    host.StartCoroutine(WaitThenNote(steps, 0));
    EXPECT_TRUE(steps.empty());
}

// A running body cannot be cut off between two waits, so the line after SetActive(false) still
// runs; the routine is dropped at its next co_await.
Routine DeactivatesItsOwnNode(Node& node, std::vector<std::string>& steps) {
    co_await NextFrame{};
    node.SetActive(false);
    steps.push_back("went on to its next wait");
    co_await NextFrame{};
    steps.push_back("resumed after deactivation");
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnNodeRunsToItsNextWaitOnly) {
    host.StartCoroutine(DeactivatesItsOwnNode(host.GetNode(), steps));
    scene.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"went on to its next wait"}));
}

Routine Throws(std::vector<std::string>& steps) {
    co_await NextFrame{};
    steps.push_back("about to throw");
    throw std::runtime_error("routine failed");
}

Routine SurvivesInnerFailure(std::vector<std::string>& steps) {
    try {
        co_await Throws(steps);
    } catch (const std::runtime_error& e) {
        steps.push_back(std::string("caught ") + e.what());
    }
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineIsLoggedAndReachesAnAwaitingRoutine) {
    std::vector<std::string> errors;
    LogSubscription subscription([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // Nobody awaits this one, so its exception goes to the log. The next one has an awaiting
    // routine that catches it, which is why two throws leave a single logged error.
    host.StartCoroutine(Throws(steps));
    host.StartCoroutine(SurvivesInnerFailure(steps));
    scene.RunFrames(2);
    EXPECT_EQ(steps, (std::vector<std::string>{"about to throw", "about to throw",
                                               "caught routine failed"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine failed"), std::string::npos);
}

TEST_F(RoutineTest, StoppedRoutineDoesNotResume) {
    RoutineHandle handle = host.StartCoroutine(WaitThenNote(steps, 0.5));
    // A routine suspended in a wait still counts as running; it stops doing so once it is stopped.
    EXPECT_TRUE(scene.Routines().IsRunning(handle));
    host.StopCoroutine(handle);
    scene.RunFor(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
}

}  // namespace
}  // namespace halden::engine
