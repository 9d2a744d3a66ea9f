// The layout settling every main screen runs behind the footer's cover, and
// the in-place redraw behind an opaque cover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputRouter.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "support/MainScreenFixture.h"

namespace halden::test {
namespace {

// One theme setting with the switches it must cause. The content area switches repeatTimes times,
// delayTime apart, beginning with a hide.
struct Rhythm {
    float delayTime;
    int repeatTimes;
    // Seconds after the start step at which the content area is hidden
    // (false) or shown (true) again.
    std::vector<std::pair<double, bool>> areaChanges;
};

class MainMenuTest : public MainScreenFixture {
  protected:
    // What Follow saw. A coverHiddenAt of -1 means the cover never began to fade while it was
    // followed.
    struct Trace {
        std::vector<std::pair<double, bool>> areaChanges;
        double coverHiddenAt = -1;
        bool buttonsSetWhenHidden = false;
    };

    // Follows the screen for `seconds` from now, frame by frame.
    Trace Follow(MainMenu& screen, double seconds) {
        Trace trace;
        const double from = scene.Time();
        bool active = screen.areaMenu->ActiveSelf();
        while (scene.Time() - from < seconds) {
            scene.RunFrames(1);
            // Changes are found by comparing the state after each frame, so times are whole frames
            // from the call, and two switches within one frame would go unnoticed.
            if (screen.areaMenu->ActiveSelf() != active) {
                active = !active;
                trace.areaChanges.emplace_back(scene.Time() - from, active);
            }
            // Taken just once, in the first frame that plays "Hide". The footer button is read in
            // that same frame, to show it is already usable when the fade begins.
            if (trace.coverHiddenAt < 0 &&
                screen.footer->fixBackground->animationFix->IsPlaying("Hide")) {
                trace.coverHiddenAt = scene.Time() - from;
                trace.buttonsSetWhenHidden =
                    screen.footer->weatherButton->IsInteractableInHierarchy();
            }
        }
        return trace;
    }

    // Starts the occurrences screen with the theme's rhythm; returns it at
    // the end of the frame its start step ran in.
    StandInScreen& Started(float delayTime, int repeatTimes) {
        StartWith(occasionLink);
        // Set after the screen is created but before its first frame, because the settling begins
        // in the start step that the next line runs.
        theme.delayTime = delayTime;
        theme.repeatTimes = repeatTimes;
        scene.RunFrames(1);
        EXPECT_EQ(Current().starts, 1);
        return Current();
    }
};

class MainMenuRhythmTest : public MainMenuTest, public ::testing::WithParamInterface<Rhythm> {};

TEST_P(MainMenuRhythmTest, CoverFadesOutExactlyAtDelayTimesRepeatsPlusOne) {
    const Rhythm& rhythm = GetParam();
    StandInScreen& screen = Started(rhythm.delayTime, rhythm.repeatTimes);
    // With 0.05 and 4 repeats the fade is due at 0.05 * 5 = 0.25 s; with 0.3 and none, after a
    // single delay of 0.3 s.
    const double fadeAt = rhythm.delayTime * (rhythm.repeatTimes + 1);

    // Follows for half a second past the fade, so a switch that comes too late is recorded as
    // well.
    const Trace trace = Follow(screen, fadeAt + 0.5);
    EXPECT_NEAR(trace.coverHiddenAt, fadeAt, 1e-6);
    EXPECT_TRUE(trace.buttonsSetWhenHidden) << "the footer is usable once the cover fades";
    // Stops on a different count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(trace.areaChanges.size(), rhythm.areaChanges.size());
    for (size_t i = 0; i < rhythm.areaChanges.size(); ++i) {
        EXPECT_NEAR(trace.areaChanges[i].first, rhythm.areaChanges[i].first, 1e-6) << i;
        EXPECT_EQ(trace.areaChanges[i].second, rhythm.areaChanges[i].second) << i;
    }
    EXPECT_TRUE(screen.areaMenu->ActiveSelf()) << "an even count ends with the area shown";
}

// The first hide is due at once and runs in the next frame.
constexpr double kNextFrame = 1.0 / 60;

// The delays are whole numbers of 1/60 s frames (3, 6, 12 and 18), which is what allows a
// tolerance of 1e-6. Switch n falls at (n - 1) * delayTime, so for 0.05 and 4 the last is at 0.15,
// two delays before the fade.
INSTANTIATE_TEST_SUITE_P(
    ThemeRhythms, MainMenuRhythmTest,
    ::testing::Values(
        Rhythm{0.05f, 4, {{kNextFrame, false}, {0.05, true}, {0.10, false}, {0.15, true}}},
        Rhythm{0.1f, 2, {{kNextFrame, false}, {0.1, true}}},
        Rhythm{0.2f,
               6,
               {{kNextFrame, false},
                {0.2, true},
                {0.4, false},
                {0.6, true},
                {0.8, false},
                {1.0, true}}},
        Rhythm{0.3f, 0, {}}),
    [](const ::testing::TestParamInfo<Rhythm>& info) {
        // Rounded to whole milliseconds to keep a decimal point out of the test name: 0.05f gives
        // Delay50msRepeats4.
        return "Delay" + std::to_string(std::lround(info.param.delayTime * 1000)) + "msRepeats" +
               std::to_string(info.param.repeatTimes);
    });

TEST_F(MainMenuTest, ReloadInPlaceCoversAtOnceRedrawsAndSettlesAgain) {
    StandInScreen& screen = Started(kDelayTime, kRepeatTimes);
    scene.RunFor(1);
    engine::CanvasGroup& cover = *screen.footer->fixBackground->canvasGroup;
    // The cover must be fully transparent first, or finding it opaque during the redraw would
    // prove nothing.
    ASSERT_FLOAT_EQ(cover.Alpha(), 0);

    // No alpha is negative, so a value still at -1 would show that the redraw never ran.
    float alphaWhileRedrawing = -1;
    // The redraw runs inside this call, so the alpha it sees is the one set before any further
    // frame.
    screen.FixBackgroundToReload([&] { alphaWhileRedrawing = cover.Alpha(); });
    EXPECT_FLOAT_EQ(alphaWhileRedrawing, 1) << "the cover is opaque before the redraw";
    EXPECT_FALSE(screen.footer->fixBackground->animationFix->IsPlaying());

    const Trace trace = Follow(screen, 1);
    // The settling starts over, with its time counted from the reload and not from the first
    // start.
    EXPECT_NEAR(trace.coverHiddenAt, kDelayTime * (kRepeatTimes + 1), 1e-6);
    EXPECT_FLOAT_EQ(cover.Alpha(), 0);
}

TEST_F(MainMenuTest, CoverShownWithoutAHandOverCatchesEveryTouch) {
    engine::InputRouter router(scene);
    router.Install();
    StandInScreen& screen = Started(kDelayTime, kRepeatTimes);
    scene.RunFor(1);  // settled: the cover has played "Hide"
    engine::Node& target = screen.areaMenu->CreateChild("Target");
    target.AddComponent<engine::Image>();
    // Anchors at opposite corners and no extra size stretch the target over the whole content
    // area, so a tap there lands on it.
    target.Rect().anchorMin = {0, 0};
    target.Rect().anchorMax = {1, 1};
    target.Rect().sizeDelta = {0, 0};
    int clicks = 0;
    target.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    // Sends down and up in separate frames at the same point, which together make one click.
    auto tap = [this] {
        for (auto phase : {engine::PointerPhase::Down, engine::PointerPhase::Up}) {
            scene.GetInput().QueuePointer({0, phase, {540, 960}});
            scene.RunFrames(1);
        }
    };
    tap();
    ASSERT_EQ(clicks, 1) << "the content takes touches while the cover is away";

    FixBackground& cover = *screen.footer->fixBackground;
    cover.Show(nullptr);
    tap();
    EXPECT_EQ(clicks, 1) << "the shown cover takes the touch";
    EXPECT_TRUE(cover.canvasGroup->BlocksRaycasts());

    cover.Hide();
    // Waits for the whole fade clip plus a margin before trying the content again.
    scene.RunFor(kCoverClip + 0.1);
    tap();
    // Two clicks: the first tap and this one. The tap the cover took is not delivered later.
    EXPECT_EQ(clicks, 2);
}

TEST_F(MainMenuTest, MissingWiringNamesTheScreen) {
    StandInScreen& screen = Started(kDelayTime, kRepeatTimes);
    screen.appImageAndColors = nullptr;
    try {
        // Called directly, so the error reaches the test as an exception. Its text gives the path
        // of the node as well as the missing field.
        screen.FixSizes();
        ADD_FAILURE() << "no error";
    } catch (const engine::MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "MainMenu at MenuManager/OccasionMenu has no AppImageAndColors");
    }
}

}  // namespace
}  // namespace halden::test
