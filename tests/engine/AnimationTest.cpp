// Clips on the virtual clock: keyframed tracks, events, missing clips, and
// the state player built on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Plays clips on a scene whose clock moves only when frames are run, at 60 frames a second, so
// each expected value can be worked out from a frame count. The usual path is to build a clip from
// tracks and events, hand it to the Animation, call Play, run frames, and read the values back
// from the node or its CanvasGroup. The fixture gives each test a fresh panel with both
// components. The Animator tests build their own scene, because states and activation need a
// different setup.
class AnimationTest : public ::testing::Test {
  protected:
    Scene scene;
    Node& panel = scene.Root().CreateChild("Panel");
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    Animation& animation = panel.AddComponent<Animation>();

    // A fade from 0 to 1 over half a second, ending with End_Animation.
    void AddFadeIn() {
        AnimationClip clip("Show", 0.5f);
        // The empty path means the node that carries the Animation. Each key is a time in seconds
        // and a value.
        clip.AddTrack("", AnimatedProperty::Alpha, {{0, 0}, {0.5f, 1}});
        clip.AddEvent(0.5f, "End_Animation");
        animation.AddClip(std::move(clip));
    }
};

TEST_F(AnimationTest, AlphaTrackInterpolatesOnTheVirtualClock) {
    AddFadeIn();
    scene.RunFrames(1);
    ASSERT_TRUE(animation.Play("Show"));
    // No frame has run since Play, so Play itself applies the values at time 0.
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    scene.RunFrames(15);  // a quarter second
    // 15 of 60 frames make 0.25 s, halfway through the 0.5 s fade.
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4);
    EXPECT_TRUE(animation.IsPlaying("Show"));
    scene.RunFrames(15);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_FALSE(animation.IsPlaying());
}

TEST_F(AnimationTest, EndEventFiresOnceInTheFrameTheClipEnds) {
    AddFadeIn();
    std::vector<long long> firedInFrames;
    std::vector<float> alphaWhenFired;
    animation.AddEventHandler("End_Animation", [&] {
        firedInFrames.push_back(scene.FrameCount());
        alphaWhenFired.push_back(group.Alpha());
    });
    scene.RunFrames(1);
    animation.Play("Show");
    const long long playedIn = scene.FrameCount();
    // 29 frames are about 0.483 s, just short of the end. The 30th reaches 0.5 s, which is why the
    // event is expected at playedIn + 30.
    scene.RunFrames(29);
    EXPECT_TRUE(firedInFrames.empty());
    EXPECT_TRUE(animation.IsPlaying());
    // Running well past the end would show a second firing.
    scene.RunFrames(60);
    ASSERT_EQ(firedInFrames.size(), 1u);
    EXPECT_EQ(firedInFrames[0], playedIn + 30);
    // The alpha is already 1 inside the handler, so tracks are applied before events fire in the
    // same frame.
    EXPECT_FLOAT_EQ(alphaWhenFired[0], 1);
}

TEST_F(AnimationTest, PlayRestartsAClipFromItsBeginning) {
    AddFadeIn();
    int ends = 0;
    animation.AddEventHandler("End_Animation", [&] { ++ends; });
    animation.Play("Show");
    scene.RunFrames(20);
    // The first run had 10 frames left. Without a restart its end would fall within the next 29
    // frames, where no event may fire.
    animation.Play("Show");
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    scene.RunFrames(29);
    EXPECT_EQ(ends, 0);
    scene.RunFrames(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimationTest, MissingClipWarnsAndChangesNothing) {
    AddFadeIn();
    group.SetAlpha(0.3f);
    animation.Play("Show");
    scene.RunFrames(10);
    const float before = group.Alpha();
    std::vector<std::string> warnings;
    LogSubscription subscription([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) {
            warnings.push_back(text);
        }
    });
    // This name was not added. Play returns false, logs one warning with the name, and leaves the
    // running clip alone.
    EXPECT_FALSE(animation.Play("Hide"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Hide"), std::string::npos);
    EXPECT_FLOAT_EQ(group.Alpha(), before);
    EXPECT_TRUE(animation.IsPlaying("Show"));
}

TEST_F(AnimationTest, TracksReachDescendantsByPathAndFlagsStep) {
    Node& child = panel.CreateChild("Box");
    Node& icon = child.CreateChild("Icon");
    AnimationClip clip("Slide", 1.0f);
    // Paths are relative to the animated node. The last track names a node that does not exist,
    // and the others must work regardless.
    clip.AddTrack("Box", AnimatedProperty::AnchoredPositionX, {{0, 0}, {1, 100}})
        .AddTrack("Box", AnimatedProperty::ScaleY, {{0, 1}, {1, 3}})
        .AddTrack("Box", AnimatedProperty::Rotation, {{0, 0}, {1, 90}})
        .AddTrack("Box/Icon", AnimatedProperty::Active, {{0, 1}, {0.5f, 0}})
        .AddTrack("", AnimatedProperty::Interactable, {{0, 0}, {0.9f, 1}})
        .AddTrack("Missing/Node", AnimatedProperty::ScaleX, {{0, 5}});
    animation.AddClip(std::move(clip));
    animation.Play("Slide");
    EXPECT_FALSE(group.Interactable());
    scene.RunFrames(24);  // 0.4 s
    // At 0.4 s the position is 0.4 of 100, the scale 1 + 0.4 * 2 = 1.8, and the rotation 0.4 of 90
    // = 36.
    EXPECT_NEAR(child.Rect().anchoredPosition.x, 40, 1e-3);
    EXPECT_NEAR(child.Rect().scale.y, 1.8f, 1e-4);
    EXPECT_NEAR(child.Rect().rotation, 36, 1e-3);
    // Flags hold the last key's value and do not interpolate: Active stays on until its key at 0.5
    // s, and Interactable stays off until 0.9 s.
    EXPECT_TRUE(icon.ActiveSelf());
    scene.RunFrames(6);  // 0.5 s
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_FALSE(group.Interactable());
    scene.RunFrames(30);
    EXPECT_TRUE(group.Interactable());
    EXPECT_FLOAT_EQ(child.Rect().anchoredPosition.x, 100);
}

TEST_F(AnimationTest, ALoopingClipStartsAgainAndFiresItsEventsEachRound) {
    AnimationClip spin("Loading", 0.5f);
    spin.AddTrack("", AnimatedProperty::Rotation, {{0, 0}, {0.5f, -360}})
        .AddEvent(0.25f, "Half")
        .SetLooping(true);
    animation.AddClip(std::move(spin));
    int halves = 0;
    animation.AddEventHandler("Half", [&] { ++halves; });
    animation.Play("Loading");
    scene.RunFrames(15);
    // A quarter second is half a round, so half of -360.
    EXPECT_NEAR(panel.Rect().rotation, -180, 1e-2);
    scene.RunFrames(31);  // 0.77 s: into the second round, past its half
    // 46 frames are 0.7667 s, which is 0.2667 s into the second round. At -720 degrees a second
    // that gives -192. The event has fired at 0.25 s and 0.75 s.
    EXPECT_NEAR(panel.Rect().rotation, -192, 1e-2);
    EXPECT_EQ(halves, 2);
    scene.RunFrames(607);  // to 10.88 s, between two half-rounds
    EXPECT_TRUE(animation.IsPlaying("Loading"));
    // 653 frames are 10.88 s: 21 full rounds, then 0.38 s into the next, past its half, which
    // makes 22.
    EXPECT_EQ(halves, 22);
    animation.Stop();
    // A whole second would hold two more events if Stop had not ended the loop.
    scene.RunFor(1);
    EXPECT_EQ(halves, 22);
}

TEST_F(AnimationTest, AnInactiveNodeHoldsItsClip) {
    AddFadeIn();
    animation.Play("Show");
    scene.RunFrames(6);
    const float before = group.Alpha();
    panel.SetActive(false);
    // Sixty frames would finish the half-second fade if the clip still advanced on an inactive
    // node.
    scene.RunFrames(60);
    EXPECT_FLOAT_EQ(group.Alpha(), before);
}

TEST(AnimatorTest, StatesFollowEachOtherAndUnknownStatesWarn) {
    Scene scene;
    Node& node = scene.Root().CreateChild("Highlight");
    CanvasGroup& group = node.AddComponent<CanvasGroup>();
    Animator& animator = node.AddComponent<Animator>();
    AnimationClip show("ShowNoEvent", 0.25f);
    show.AddTrack("", AnimatedProperty::Alpha, {{0, 0}, {0.25f, 1}});
    // A clip of length 0 sets its values and fires its event on entry, then counts as finished.
    AnimationClip idle("Idle", 0);
    idle.AddTrack("", AnimatedProperty::Alpha, {{0, 0.8f}});
    idle.AddEvent(0, "Settled");
    // The third argument names the state to enter when this clip ends. Idle has none, so the
    // animator stays there.
    animator.AddState("ShowNoEvent", std::move(show), "Idle");
    animator.AddState("Idle", std::move(idle));
    int settled = 0;
    animator.AddEventHandler("Settled", [&] { ++settled; });

    animator.Play("ShowNoEvent");
    scene.RunFrames(15);
    EXPECT_TRUE(animator.IsInState("Idle"));
    // The value is 0.8 and not 1: the switch and Idle's own key both happen by the frame in which
    // the first clip ends.
    EXPECT_FLOAT_EQ(group.Alpha(), 0.8f);
    scene.RunFrames(5);
    EXPECT_EQ(settled, 1);
    // IsPlaying reports on the clip and IsInState on the state, so a settled animator is in Idle
    // without playing.
    EXPECT_FALSE(animator.IsPlaying());

    int warnings = 0;
    LogSubscription subscription(
        [&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    EXPECT_FALSE(animator.Play("Nowhere"));
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST(AnimatorTest, TheDefaultStateIsEnteredEachTimeTheNodeBecomesActive) {
    Scene scene;
    Node& node = scene.Root().CreateChild("List");
    node.SetActive(false);
    CanvasGroup& group = node.AddComponent<CanvasGroup>();
    Animator& animator = node.AddComponent<Animator>();
    AnimationClip closed("Fading Out", 0.1f);
    closed.AddTrack("", AnimatedProperty::Alpha, {{0, 1}, {0.1f, 0}});
    animator.AddState("Fading Out", std::move(closed));
    animator.SetDefaultState("Fading Out");
    node.SetActive(true);
    // No frame has run yet, so activation itself enters the default state.
    EXPECT_TRUE(animator.IsInState("Fading Out"));
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
    node.SetActive(false);
    // Alpha is set back to 1 so that the 0 at the end can come only from a second run of the clip.
    group.SetAlpha(1);
    node.SetActive(true);
    EXPECT_TRUE(animator.IsPlaying());
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

}  // namespace
}  // namespace halden::engine
