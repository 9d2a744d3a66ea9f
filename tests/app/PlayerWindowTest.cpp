// The window under a virtual X server: it opens, shows a small scene, draws
// again only when something changed, turns mouse, keys and text into the
// scene's input, and closes cleanly. Skipped where no X server can be had.
#include "app/PlayerWindow.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <vector>

#include "app/AppLauncher.h"
#include "app/PlayerSession.h"
#include "app/StopSignals.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "shell/MenuManager.h"
#include "support/SessionFolder.h"
#include "support/SignalInFrame.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"
#include "support/VirtualDisplay.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace halden {
namespace {

// Counts what the scene's input saw.
class InputRecorder : public engine::Component {
  public:
    // Frames in which Escape went down, so a key held over several frames counts once.
    int backs = 0;
    std::string typed;
    // The most fingers down in one frame: 1 for a plain mouse press, 2 for a pinch.
    int maxTouches = 0;
    float widestSpread = 0;
    float scrolled = 0;

  protected:
    void Update() override {
        // Typed text and scrolling are read as each frame's share and added up, so a test can run
        // several frames and check the total afterwards.
        const engine::Input& input = GetScene().GetInput();
        backs += input.GetKeyDown(engine::Key::Escape) ? 1 : 0;
        typed += input.TypedText();
        scrolled += input.ScrollDelta();
        maxTouches = std::max(maxTouches, input.TouchCount());
        if (input.TouchCount() == 2) {
            widestSpread = std::max(
                widestSpread, (input.GetTouch(0).position - input.GetTouch(1).position).Length());
        }
    }
};

// Points SDL at the virtual display; false when there is none.
bool UseVirtualDisplay() {
    const test::VirtualDisplay& display = test::VirtualDisplay::Shared();
    if (!display.Ready()) {
        return false;
    }
    // The last argument overwrites a DISPLAY already set, so the window does not open on the
    // desktop of whoever runs the tests.
    setenv("DISPLAY", display.Name().c_str(), 1);
    // A driver forced from outside, such as SDL's dummy one, would keep SDL away from the X
    // server.
    unsetenv("SDL_VIDEODRIVER");
#if defined(__SANITIZE_ADDRESS__)
    // The X, D-Bus and GL client libraries keep some of what they allocate
    // for a display until the process ends.
    __lsan_disable();
#endif
    return true;
}

void DisplayDone() {
#if defined(__SANITIZE_ADDRESS__)
    // Leak checking is switched off by a count, so each UseVirtualDisplay that returned true needs
    // exactly one call of this.
    __lsan_enable();
#endif
}

class PlayerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!UseVirtualDisplay()) {
            GTEST_SKIP() << "no X server: Xvfb could not be started";
        }
        // Built only once the display is known to exist. The callback counts the frames that the
        // loop steps, drawn or not.
        window.emplace(scene, renderer, [this] { ++frames; });
        router.Install();
        engine::Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        recorder = &canvas.AddComponent<InputRecorder>();
        engine::Node& background = canvas.CreateChild("Background");
        // Anchors at opposite corners with no extra size stretch the image over the whole canvas,
        // so a press anywhere hits the button and any pixel shows its colour.
        background.Rect().anchorMin = {0, 0};
        background.Rect().anchorMax = {1, 1};
        background.Rect().sizeDelta = {0, 0};
        fill = &background.AddComponent<engine::Image>();
        fill->SetColor({1, 0, 0, 1});
        background.AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        std::string error;
        ASSERT_TRUE(window->Open({432, 768}, error)) << error;
    }

    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too; without a window, leak checking was
        // never switched off and must not be switched on. The window is closed first, while the
        // checking is still off.
        if (window) {
            window.reset();
            DisplayDone();
        }
    }

    // Only queues the event; nothing reacts until the window's next run. A motion is marked as
    // having the left button held, which makes it a drag.
    static void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    engine::Scene scene;
    engine::InputRouter router{scene};
    engine::Renderer renderer{432, 768};
    int frames = 0;
    // Optional, so that SetUp can choose the display before the window exists and TearDown can
    // close it at a chosen moment.
    std::optional<PlayerWindow> window;
    InputRecorder* recorder = nullptr;
    engine::Image* fill = nullptr;
    int clicks = 0;
};

// The colour at a point of the pixels the only window open shows.
std::uint32_t ShownPixel(int x, int y) {
    SDL_Window* shown = nullptr;
    // The window does not give out its SDL id here, and one opened later in the process may have a
    // higher id, so the ids are tried upwards from 1.
    for (Uint32 id = 1; id < (1u << 16) && !shown; ++id) {
        shown = SDL_GetWindowFromID(id);
    }
    const SDL_Surface* pixels = shown ? SDL_GetWindowSurface(shown) : nullptr;
    if (!pixels || x >= pixels->w || y >= pixels->h) {
        // Has bits above the low 24, so it can never equal a masked colour and a failed lookup
        // fails the comparison.
        return 0xDEADBEEF;
    }
    // The pitch is in bytes and may include padding after a row, so the step to row y is made on a
    // char pointer before the row is read as 32-bit pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch);
    // Drops the top byte, which carries no colour, and leaves for example 0xFF0000 for red.
    return row[x] & 0xFFFFFF;
}

TEST_F(PlayerWindowTest, ShowsTheSceneAndDrawsAgainOnlyWhenItChanges) {
    window->Run(3);
    EXPECT_EQ(frames, 3);
    // Three frames were stepped but the picture changed only before the first, so one drawing is
    // enough.
    EXPECT_EQ(window->FramesDrawn(), 1);
    EXPECT_EQ(renderer.CaptureFrame().PixelAt(216, 384), (engine::Color{1, 0, 0, 1}))
        << "the reference canvas fills the window";
    EXPECT_EQ(ShownPixel(216, 384), 0xFF0000u) << "the window shows the frame";

    const long long stepped = window->FramesStepped();
    window->RunFor(1);
    EXPECT_EQ(window->FramesDrawn(), 1) << "an idle screen is not drawn again";
    // At most one step for each longest sleep that fits in the second, with two to spare for the
    // edges. Were that sleep half a second, the limit would be 4 steps.
    EXPECT_LE(window->FramesStepped() - stepped, 1 / PlayerWindow::kLongestSleep + 2)
        << "an idle screen sleeps instead of stepping 60 frames a second";

    fill->SetColor({0, 0, 1, 1});
    window->Run(2);
    EXPECT_EQ(window->FramesDrawn(), 2);
    EXPECT_EQ(renderer.CaptureFrame().PixelAt(216, 384), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(ShownPixel(216, 384), 0x0000FFu);
}

// A share copies the frame at the end of a frame, drawing what changed
// into the window's renderer; the window then shows it, though its own
// drawing of that frame finds nothing left to draw.
TEST_F(PlayerWindowTest, AFrameASharesCopyDrewIsShown) {
    window->Run(3);
    fill->SetColor({0, 0, 1, 1});
    std::vector<std::uint32_t> pixels;
    renderer.CopyCurrentFrame(scene, pixels);
    window->Run(1);
    // The copy is one packed array: row 384 of 432 pixels, then column 216, is index 166104.
    EXPECT_EQ(pixels[384 * 432 + 216] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(ShownPixel(216, 384), 0x0000FFu);
}

TEST_F(PlayerWindowTest, AsleepItStillRunsADelayedCallOnceItIsDue) {
    window->Run(3);
    // Stays negative if the call never runs, as scene time does not go below zero.
    double ranAt = -1;
    recorder->Invoke("Later", 0.3, [&] { ranAt = scene.Time(); });
    const long long stepped = window->FramesStepped();
    const double start = scene.Time();
    window->RunFor(0.8);
    ASSERT_GE(ranAt, 0) << "the call ran";
    // The small margin absorbs rounding in the summed frame times.
    EXPECT_GE(ranAt - start, 0.3 - 1e-9);
    // Stepping at 60 frames a second would take about 48 frames in 0.8 seconds.
    EXPECT_LE(window->FramesStepped() - stepped, 6) << "it slept before and after the call";
    EXPECT_EQ(window->FramesDrawn(), 1);
}

TEST_F(PlayerWindowTest, TheMouseIsAFingerTheWheelScrollsAndEscapeIsTheBackKey) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 216, 384);
    PushMouse(SDL_MOUSEBUTTONUP, 216, 384);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    window->Run(3);
    // Released only after three frames with the key down, so the single back counted below shows
    // that holding it does not repeat.
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The ñ takes two bytes in UTF-8, so this also checks that text passes through as whole bytes
    // and not as single characters.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ñ1");
    SDL_PushEvent(&text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    window->Run(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(recorder->backs, 1);
    EXPECT_EQ(recorder->typed, "ñ1");
    EXPECT_EQ(recorder->maxTouches, 1);
    EXPECT_EQ(recorder->scrolled, 2);
}

TEST_F(PlayerWindowTest, CtrlDragIsATwoFingerPinchAboutThePressPoint) {
    // Set directly, since a pushed key event does not change SDL's own modifier state. It is
    // global to SDL and is therefore cleared again below.
    SDL_SetModState(KMOD_LCTRL);
    PushMouse(SDL_MOUSEBUTTONDOWN, 216, 384);
    // The press gets frames of its own, so the two fingers start at their first distance before
    // the drag moves them.
    window->Run(2);
    PushMouse(SDL_MOUSEMOTION, 266, 384);
    window->Run(2);
    PushMouse(SDL_MOUSEBUTTONUP, 266, 384);
    window->Run(2);
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(recorder->maxTouches, 2);
    // 50 window pixels are 125 reference units at 432 × 768; each finger
    // moves that far from a start 2 × 100 apart.
    EXPECT_NEAR(recorder->widestSpread, 200 + 2 * 125, 1);
}

TEST_F(PlayerWindowTest, WhileACachePictureWaitsForTheDiskTheWindowKeepsItsLastFrame) {
    window->Run(3);
    ASSERT_EQ(window->FramesDrawn(), 1);
    test::TemporaryFolder folder;
    test::SlowDisk disk(folder / "data", folder / "cache");
    // Declared after the disk, so the scope ends, and the disk is no longer the installed storage,
    // before the disk itself is destroyed.
    platform::ServicesScope services{{.storage = &disk}};
    platform::PictureFiles::Write(disk.TemporaryCachePath() / "area.svg", "<svg/>", "not written",
                                  platform::PictureFiles::Kind::Cache);
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the picture
    // The scene now has something to draw, so an unchanged drawing count can only come from the
    // waiting picture.
    fill->SetColor({0, 0, 1, 1});
    window->Run(3);
    EXPECT_EQ(window->FramesDrawn(), 1) << "a frame was drawn while a picture it reads waited";
    EXPECT_EQ(frames, 6) << "the frames went on meanwhile";
    // The held write is let go before the flush, and the change made meanwhile is then drawn once
    // in the next two frames.
    disk.Release();
    platform::PictureFiles::Flush();
    window->Run(2);
    EXPECT_EQ(window->FramesDrawn(), 2);
    EXPECT_EQ(renderer.CaptureFrame().PixelAt(216, 384), (engine::Color{0, 0, 1, 1}));
    EXPECT_FALSE(disk.GaveUp());
}

TEST_F(PlayerWindowTest, ClosesCleanlyWhenAskedToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The 600 is only an upper limit that keeps a failing test from running on.
    window->Run(600);
    EXPECT_LT(frames, 600) << "the quit ends the loop";
}

TEST_F(PlayerWindowTest, AStopSignalEndsTheLoopBeforeTheNextFrame) {
    // Must exist before the signal is raised; the default action of SIGTERM would end the whole
    // test process.
    const StopSignals stopSignals;
    auto& stopper = scene.Root().CreateChild("Stopper").AddComponent<test::SignalInFrame>();
    stopper.signal = SIGTERM;  // a session logging out
    // Raised in the third frame, so a count of exactly 3 shows that the loop stopped at once.
    stopper.at = 3;
    window->Run(600);
    EXPECT_EQ(stopper.frames, stopper.at) << "no frame after the signal's";
}

TEST(PlayerWindowApp, OpensOnTheStartUpScreenAndClosesCleanly) {
    if (!UseVirtualDisplay()) {
        GTEST_SKIP() << "no X server: Xvfb could not be started";
    }
    test::SessionFolder folder;
    const CommandLine line = CommandLine::Parse({"run", "--data-dir", folder.Path().string()});
    std::ostringstream out;
    std::ostringstream errors;
    {
        // The order matters: the session's build function refers to the launcher, and the window
        // to the session's scene and renderer. Destruction runs backwards, so the window goes
        // first. The block ends before DisplayDone, so all of this is torn down while leak
        // checking is off.
        AppLauncher launcher(line);
        PlayerSession session(line, out, errors,
                              [&launcher](engine::Scene& scene) { launcher.Build(scene); });
        PlayerWindow window(session.Scene(), session.Renderer(),
                            [&session] { session.AfterFrame(); });
        std::string error;
        ASSERT_TRUE(window.Open(line.size, error)) << error;
        window.Run(20);
        const auto* manager = session.Scene().Root().GetComponentInChildren<MenuManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->GetCurrentShowingMenu(), nullptr);
        EXPECT_EQ(manager->GetCurrentShowingMenu()->Name(), "SplashMenu");
        EXPECT_GE(window.FramesDrawn(), 1);
        EXPECT_NE(out.str().find("\"kind\":\"screen\",\"event\":\"open\",\"class\":\"SplashMenu\""),
                  std::string::npos)
            << out.str();

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // The queued quit ends this run early, so the window closes by the same path as when a
        // user closes it.
        window.Run(600);
    }
    DisplayDone();
    // Read after the block, so errors logged while the session is torn down count as well.
    EXPECT_EQ(errors.str().find("error:"), std::string::npos) << errors.str();
}

}  // namespace
}  // namespace halden
