// The headless driver on a small hand-built scene: the clock, the target
// forms, taps, typing, gestures and the back key through the real input
// routing, the service hooks, network pacing, failing scripts, and a run
// stopped by a signal.
#include "app/ScriptDriver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "app/StopSignals.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "platform/Http.h"
#include "support/LinesInto.h"
#include "support/SignalInFrame.h"

namespace halden {
namespace {

using engine::Node;
using engine::Vector2;

// Remembers what the touches and the back key did.
class TouchRecorder : public engine::Component {
  public:
    // One entry per finger per frame, in index order, so a two-finger gesture adds pairs.
    std::vector<engine::Touch> touches;
    int backs = 0;

  protected:
    void Update() override {
        const engine::Input& input = GetScene().GetInput();
        for (int i = 0; i < input.TouchCount(); ++i) {
            touches.push_back(input.GetTouch(i));
        }
        // Counts frames in which the key goes down, so a press that stayed "down" for two frames
        // would count twice.
        backs += input.GetKeyDown(engine::Key::Escape) ? 1 : 0;
    }
};

// Says it is always busy, and counts the waits for activity.
class BusyHttp : public platform::Http {
  public:
    std::vector<double> waits;
    Id Send(platform::HttpRequest) override { return 1; }
    bool IsDone(Id) const override { return false; }
    platform::HttpResponse Take(Id) override { return {}; }
    void Cancel(Id) override {}
    void Poll() override {}
    bool InFlight() const override { return true; }
    // Records the requested time and returns at once, so the pacing test takes no real waiting.
    void WaitForActivity(double seconds) override { waits.push_back(seconds); }
};

class ScriptDriverTest : public ::testing::Test {
  protected:
    // Stacks the controls 300 units apart. A button is 120 high and the field 100, so none
    // overlaps its neighbour and a tap can reach just one of them. Three buttons share the label
    // "Later", and two of them cannot be used.
    ScriptDriverTest() {
        router.Install();
        Node& canvas = scene.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        recorder = &canvas.AddComponent<TouchRecorder>();
        ok = &AddButton(canvas, "OkButton", "<b>OK</b>", {0, 300});
        hidden = &AddButton(canvas, "HiddenButton", "Later", {0, 0});
        hidden->GetNode().AddComponent<engine::CanvasGroup>().SetAlpha(0);
        Node& locked = canvas.CreateChild("Locked");
        // The group sits on the parent, not on the button, so the button is locked only through
        // its ancestor.
        locked.AddComponent<engine::CanvasGroup>().SetInteractable(false);
        lockedButton = &AddButton(locked, "LockedButton", "Later", {0, -300});
        later = &AddButton(canvas, "LaterButton", "Later", {0, -600});
        Node& fieldNode = canvas.CreateChild("NameField");
        fieldNode.Rect().sizeDelta = {600, 100};
        fieldNode.Rect().anchoredPosition = {0, 600};
        fieldNode.AddComponent<engine::Image>();
        field = &fieldNode.AddComponent<engine::InputField>();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        // Counts in every later total: the scene has already run one frame when a script starts.
        scene.RunFrames(1);
    }

    // The click listener records the node's name, so the tests can tell buttons with equal labels
    // apart and see the order of clicks.
    engine::Button& AddButton(Node& parent, const std::string& name, const std::string& label,
                              Vector2 position) {
        Node& node = parent.CreateChild(name);
        node.Rect().sizeDelta = {400, 120};
        node.Rect().anchoredPosition = position;
        node.AddComponent<engine::Image>();
        auto& button = node.AddComponent<engine::Button>();
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        Node& text = node.CreateChild("Label");
        text.AddComponent<engine::RichText>().SetText(label);
        // The label's image lies over the button, so it is taken out of hit testing and leaves the
        // touch to the button's own image.
        text.AddComponent<engine::Image>().SetRaycastTarget(false);
        return button;
    }

    // Returns the driver's exit code. Messages pile up in errors over several runs, so a test that
    // checks them case by case empties it first.
    int Run(const std::string& script) {
        return driver.RunScript(script, "test.txt", test::LinesInto(errors));
    }

    engine::Scene scene;
    engine::InputRouter router{scene};
    std::vector<std::string> calls;
    std::vector<std::string> printed;
    // Hooks() runs here, during member initialisation. Its lambdas write to calls and printed,
    // which are therefore declared above. The null second argument means these tests run without a
    // network to wait for.
    ScriptDriver driver{scene, nullptr, Hooks()};
    std::ostringstream errors;
    TouchRecorder* recorder = nullptr;
    engine::Button* ok = nullptr;
    engine::Button* hidden = nullptr;
    engine::Button* lockedButton = nullptr;
    engine::Button* later = nullptr;
    engine::InputField* field = nullptr;
    std::vector<std::string> clicks;
    std::vector<std::string> changes;

  private:
    ScriptDriver::Hooks Hooks() {
        ScriptDriver::Hooks hooks;
        hooks.setLocation = [this](double lat, double lon) {
            // std::to_string writes six decimals, so 32.65 is recorded as "32.650000".
            calls.push_back("location " + std::to_string(lat) + " " + std::to_string(lon));
        };
        hooks.switchLocationOff = [this] { calls.push_back("location off"); };
        hooks.answerPermission = [this](const std::string& p, bool granted) {
            calls.push_back((granted ? "grant " : "deny ") + p);
        };
        hooks.push = [this](const std::string& json) {
            calls.push_back("push " + json);
            // Stands in for the service's verdict: text that does not start with a brace is
            // refused, which makes the "push [1]" script fail.
            return json.starts_with("{");
        };
        hooks.printLine = [this](const std::string& line) { printed.push_back(line); };
        return hooks;
    }
};

TEST_F(ScriptDriverTest, WaitAndFramesAdvanceTheClockAtSixtyFramesASecond) {
    const long long start = scene.FrameCount();
    ASSERT_EQ(Run("wait 2\nframes 3\nwait 0.5\n"), 0) << errors.str();
    // At 60 frames a second, 2 s gives 120 frames and 0.5 s gives 30; with the 3 asked for
    // directly that is 153. The clock also holds the constructor's frame, hence 154 / 60 below.
    EXPECT_EQ(scene.FrameCount() - start, 120 + 3 + 30);
    EXPECT_NEAR(scene.Time(), (1 + 153) / 60.0, 1e-9);
}

TEST_F(ScriptDriverTest, EachTargetFormReachesItsButtonThroughTheRouting) {
    // The three forms are a path below the root, a node name and a visible label. The label was
    // set as "<b>OK</b>", so the match must ignore the markup.
    ASSERT_EQ(Run("tap Canvas/OkButton\ntap name:LaterButton\ntap text:OK\n"), 0) << errors.str();
    EXPECT_EQ(clicks, (std::vector<std::string>{"OkButton", "LaterButton", "OkButton"}));
}

TEST_F(ScriptDriverTest, TextTargetSkipsInvisibleAndLockedButtons) {
    // The invisible and the locked button were both created before LaterButton, so taking the
    // first label that matches would pick the wrong one.
    ASSERT_EQ(Run("tap text:Later\n"), 0) << errors.str();
    EXPECT_EQ(clicks, std::vector<std::string>{"LaterButton"});
}

TEST_F(ScriptDriverTest, ATapOnALockedControlDoesNothingAsOnAPhone) {
    // Unlike the search by text, a search by name does find the locked button. The tap is then
    // sent and swallowed, and the script still succeeds.
    ASSERT_EQ(Run("tap name:LockedButton\n"), 0) << errors.str();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScriptDriverTest, AFailingScriptExitsWithTwoAndSaysWhy) {
    // Covers both lines that cannot be read, such as "hop", and commands that fail while running,
    // such as a tap without a target. Each reason is matched as a part of the message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"wait 1\ntap name:Nowhere\nwait 1\n",
         "test.txt:2: no node matches the target 'name:Nowhere'"},
        {"tap text:Cancel\n", "test.txt:1: no node matches the target 'text:Cancel'"},
        {"tap Canvas/Missing\n", "test.txt:1: no node matches"},
        {"hop\n", "test.txt:1: unknown command 'hop'"},
        {"type name:OkButton abc\n", "test.txt:1: 'name:OkButton' is not an input field"},
        {"screenshot shot.png\n", "test.txt:1: this player has no frame capture"},
        {"push [1]\n", "test.txt:1: not a push message: [1]"},
        {"dump /nonexistent-dir/ui.json\n", "cannot write the dump"},
    };
    for (const auto& [script, reason] : cases) {
        errors.str("");
        EXPECT_EQ(Run(script), ScriptDriver::kExitFailed) << script;
        EXPECT_NE(errors.str().find(reason), std::string::npos) << script << errors.str();
    }
    // One frame comes from the constructor and 60 from the "wait 1" ahead of the failing tap. The
    // "wait 1" after that tap adds nothing, and neither do the other scripts.
    EXPECT_EQ(scene.FrameCount(), 1 + 60)
        << "a bad line stops the script; one never read runs nothing";
}

TEST_F(ScriptDriverTest, TypingChangesTheValueOnceACharacter) {
    ASSERT_EQ(Run("type name:NameField Zé 1\n"), 0) << errors.str();
    // "é" takes two bytes in UTF-8 but must arrive as one change, or listeners would see a broken
    // string in between. The space inside the text is typed too.
    EXPECT_EQ(changes, (std::vector<std::string>{"Z", "Zé", "Zé ", "Zé 1"}));
    EXPECT_EQ(field->GetText(), "Zé 1");
}

TEST_F(ScriptDriverTest, TypingIntoACoveredFieldChangesNothing) {
    Node& overlay = scene.Root().CreateChild("Overlay");
    // The higher sorting order puts the overlay in front of the field's canvas, so the touch meant
    // to focus the field lands on the cover. The command still returns 0.
    overlay.AddComponent<engine::Canvas>().SetSortingOrder(10);
    Node& cover = overlay.CreateChild("Cover");
    cover.Rect().anchorMin = {0, 0};
    cover.Rect().anchorMax = {1, 1};
    cover.AddComponent<engine::Image>();
    ASSERT_EQ(Run("type Canvas/NameField abc\n"), 0) << errors.str();
    EXPECT_TRUE(changes.empty());
}

TEST_F(ScriptDriverTest, BackIsDownInExactlyOneFrame) {
    // Two presses must give exactly two frames with the key down. The frames between them would
    // raise the count if the key were not released.
    ASSERT_EQ(Run("back\nframes 2\nback\n"), 0) << errors.str();
    EXPECT_EQ(recorder->backs, 2);
}

TEST_F(ScriptDriverTest, DragMovesOneFingerFromStartToEnd) {
    ASSERT_EQ(Run("drag 100 1500 100 300 0.5\n"), 0) << errors.str();
    const auto& t = recorder->touches;
    // Half a second is 30 frames with at least one touch in each; the bound leaves room for an
    // extra frame at the end.
    ASSERT_GE(t.size(), 30u);
    EXPECT_EQ(t.front().phase, engine::TouchPhase::Began);
    EXPECT_EQ(t.front().position, Vector2(100, 1500));
    EXPECT_EQ(t.back().phase, engine::TouchPhase::Ended);
    EXPECT_EQ(t.back().position, Vector2(100, 300));
    for (const auto& touch : t) {
        EXPECT_EQ(touch.fingerId, 0);
    }
}

TEST_F(ScriptDriverTest, PinchSpreadsTwoFingersAboutThePoint) {
    ASSERT_EQ(Run("pinch 540 960 100 500 0.25\n"), 0) << errors.str();
    const auto& t = recorder->touches;
    ASSERT_GE(t.size(), 4u);
    // The numbers are a centre, a start distance, an end distance and a time. A distance of 100
    // about x = 540 puts the fingers at 490 and 590; 500 puts them at 290 and 790. The last two
    // entries are the two fingers of the final frame.
    EXPECT_EQ(t[0].position, Vector2(490, 960));
    EXPECT_EQ(t[1].position, Vector2(590, 960));
    EXPECT_EQ(t[t.size() - 2].position, Vector2(290, 960));
    EXPECT_EQ(t.back().position, Vector2(790, 960));
    EXPECT_EQ(t.back().phase, engine::TouchPhase::Ended);
}

TEST_F(ScriptDriverTest, ServiceCommandsReachTheirHooks) {
    ASSERT_EQ(Run("location 32.65 -16.91\nlocation off\n"
                  "grant android.permission.ACCESS_FINE_LOCATION\ndeny android.permission.CAMERA\n"
                  R"(push {"data":{"Meteorologia":"1"},"opened":true})"
                  "\n"),
              0)
        << errors.str();
    // The push text must arrive byte for byte, quotes and braces included, since the hook gets the
    // raw JSON.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"location 32.650000 -16.910000", "location off",
                                        "grant android.permission.ACCESS_FINE_LOCATION",
                                        "deny android.permission.CAMERA",
                                        R"(push {"data":{"Meteorologia":"1"},"opened":true})"}));
}

TEST_F(ScriptDriverTest, DumpWithoutFileIsPrintedAsOneLine) {
    ASSERT_EQ(Run("dump\n"), 0) << errors.str();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].starts_with("{\"t\":")) << printed[0];
    // Not even a trailing newline is allowed: the hook receives the bare line.
    EXPECT_EQ(printed[0].find('\n'), std::string::npos);
}

TEST_F(ScriptDriverTest, AStopSignalEndsTheRunBeforeTheNextFrame) {
    struct Case {
        const char* script;
        int signal;
        const char* line;
    };
    // Uncut, "wait 80000" would run 4,800,000 frames, so the test shows that the stop takes effect
    // inside a command, not just between two. The exit code follows the shell's custom of 128 plus
    // the signal number, such as 130 for SIGINT.
    for (const Case& c : {Case{"wait 80000\nwait 1\n", SIGINT, "halden: stopped by SIGINT\n"},
                          Case{"monkey 100000 7\n", SIGINT, "halden: stopped by SIGINT\n"},
                          Case{"monkey 100000 7\n", SIGTERM, "halden: stopped by SIGTERM\n"}}) {
        SCOPED_TRACE(c.script);
        // Lives for one case, so every case starts with no signal pending.
        const StopSignals stopSignals;
        Node& node = scene.Root().CreateChild("Stopper");
        auto& stopper = node.AddComponent<test::SignalInFrame>();
        stopper.signal = c.signal;
        errors.str("");
        EXPECT_EQ(Run(c.script), 128 + c.signal);
        EXPECT_EQ(stopper.frames, stopper.at) << "no frame after the signal's";
        EXPECT_EQ(errors.str(), c.line);
        // Each case brings its own stopper; one left behind would go on running during the next
        // case.
        scene.Destroy(node);
    }
    EXPECT_EQ(Run("frames 3\n"), 0) << "the signal is forgotten with its handler";
}

// EXPECT_EXIT runs the block in a child process, so the kill does not take the test runner along.
// The first signal is only noted; the second must kill. Reaching _Exit(0) would mean a normal
// exit, which KilledBySignal rejects.
TEST(StopSignals, ASecondSignalEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            const StopSignals stopSignals;
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST(ScriptDriverPacing, FramesWaitForTheNetworkOnlyWhileATransferIsInFlight) {
    engine::Scene scene;
    BusyHttp http;
    ScriptDriver busy(scene, &http, {});
    busy.Frames(30);
    // One wait per frame, each asking for a full frame's length.
    EXPECT_EQ(http.waits, std::vector<double>(30, 1.0 / 60));

    ScriptDriver idle(scene, nullptr, {});
    idle.Frames(30);
    // Both drivers share the scene, so 30 frames from each make 60. The second has no network at
    // all and still runs.
    EXPECT_EQ(scene.FrameCount(), 60);
}

}  // namespace
}  // namespace halden
