// The monkey on a small hand-built scene: reproducible from its seed, each
// event printed before it runs, and the run stopped with status 3 at an
// error logged, a frame over the limit or a crash.
#include "app/Monkey.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "app/ScriptDriver.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/LinesInto.h"

namespace halden {
namespace {

using engine::Node;

// A scene with two buttons and a field; what a press of the faulty button
// does is the test's choice.
class MonkeyScene {
  public:
    // The fault runs inside the FaultyButton's click listener, in the middle of a monkey event, so
    // a test picks the kind of failure by what it passes in. The default does nothing, and such a
    // scene can be pressed any number of times without stopping a run.
    explicit MonkeyScene(std::function<void()> fault = [] {}) : fault_(std::move(fault)) {
        router_.Install();
        Node& canvas = scene_.Root().CreateChild("Canvas");
        canvas.AddComponent<engine::Canvas>();
        AddButton(canvas, "HomeTab", {0, -800}, [this] { ++homeTaps; });
        AddButton(canvas, "FaultyButton", {0, 300}, [this] {
            // Taken before the fault runs, since a fault that crashes would never return here.
            // Each press overwrites the count, so it belongs to the latest one.
            faultAtLine = printed.size();
            fault_();
        });
        Node& field = canvas.CreateChild("NameField");
        field.Rect().sizeDelta = {600, 100};
        field.AddComponent<engine::Image>();
        // Holds the field's latest value, not a history; a change back to no text would empty it
        // again.
        field.AddComponent<engine::InputField>().onValueChanged.AddListener(
            [this](const std::string& text) { typed = text; });
        scene_.RunFrames(1);
    }

    // The limit is set anew on each call, so one passed to an earlier run does not carry over. The
    // result is the script's exit status, and what the driver reports as errors collects in the
    // errors stream.
    int Run(const std::string& script, double frameLimit = Monkey::kFrameLimitMilliseconds) {
        driver_.SetMonkeyFrameLimit(frameLimit);
        return driver_.RunScript(script, "monkey.txt", test::LinesInto(errors));
    }

    // Cuts each monkey line down to the part from its kind onwards, because the time before it
    // would differ between two runs of the same seed. The kind must not be a line's first field:
    // without the comma before it, find gives npos and substr throws.
    std::vector<std::string> MonkeyLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : printed) {
            if (line.find("\"kind\":\"monkey\"") != std::string::npos) {
                lines.push_back(line.substr(line.find(",\"kind\"")));  // without the time
            }
        }
        return lines;
    }

    std::vector<std::string> printed;
    std::ostringstream errors;
    size_t faultAtLine = 0;
    int homeTaps = 0;
    std::string typed;

  private:
    void AddButton(Node& parent, const std::string& name, engine::Vector2 position,
                   std::function<void()> onClick) {
        Node& node = parent.CreateChild(name);
        node.Rect().sizeDelta = {400, 120};
        node.Rect().anchoredPosition = position;
        node.AddComponent<engine::Image>();
        node.AddComponent<engine::Button>().onClick.AddListener(std::move(onClick));
    }

    ScriptDriver::Hooks Hooks() {
        ScriptDriver::Hooks hooks;
        hooks.setLocation = [](double, double) {};
        hooks.switchLocationOff = [] {};
        hooks.answerPermission = [](const std::string&, bool) {};
        hooks.push = [](const std::string&) { return true; };
        // Called for every line the driver prints, not just the monkey's, which is why MonkeyLines
        // filters and faultAtLine counts them all.
        hooks.printLine = [this](const std::string& line) { printed.push_back(line); };
        return hooks;
    }

    std::function<void()> fault_;
    // Must stay above the router and the driver: members are built in declaration order, and both
    // are built from the scene.
    engine::Scene scene_;
    engine::InputRouter router_{scene_};
    ScriptDriver driver_{scene_, nullptr, Hooks()};
};

TEST(Monkey, TheSameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    MonkeyScene first;
    MonkeyScene again;
    MonkeyScene other;
    ASSERT_EQ(first.Run("monkey 300 42\n"), 0) << first.errors.str();
    ASSERT_EQ(again.Run("monkey 300 42\n"), 0) << again.errors.str();
    ASSERT_EQ(other.Run("monkey 300 43\n"), 0) << other.errors.str();
    ASSERT_EQ(first.MonkeyLines().size(), 300u);
    EXPECT_EQ(first.MonkeyLines(), again.MonkeyLines());
    EXPECT_NE(first.MonkeyLines(), other.MonkeyLines());
    // Position 0 holds only because MonkeyLines dropped the time. Events count from 1, so the
    // first line carries event 1.
    EXPECT_EQ(first.MonkeyLines()[0].find(",\"kind\":\"monkey\",\"seed\":\"42\",\"event\":1,"), 0u)
        << first.MonkeyLines()[0];
    EXPECT_GT(first.homeTaps, 0) << "taps reach the controls through the routing";
    EXPECT_FALSE(first.typed.empty()) << "text reaches the field";
}

// The seed is fixed, so the same 2000 events come each time. A change to how events are drawn can
// lose a rare kind here without that kind being broken.
TEST(Monkey, EachKindOfEventOccurs) {
    MonkeyScene scene;
    ASSERT_EQ(scene.Run("monkey 2000 5\n"), 0) << scene.errors.str();
    std::ostringstream all;
    for (const std::string& line : scene.MonkeyLines()) {
        all << line << '\n';
    }
    for (const char* action :
         {"tap-control", "tap-point", "drag", "fling", "pinch", "back", "language", "reload",
          "type", "push", "location", "permission", "pause"}) {
        EXPECT_NE(all.str().find("\"action\":\"" + std::string(action) + "\""), std::string::npos)
            << action;
    }
}

TEST(Monkey, AnErrorLoggedStopsTheRunWithTheSeedAndTheEventNumber) {
    MonkeyScene scene([] { engine::Log::Error("the faulty button broke"); });
    // The wait after the monkey must not hide the failure: the script still returns the monkey's
    // status.
    EXPECT_EQ(scene.Run("monkey 5000 9\nwait 1\n"), ScriptDriver::kExitMonkeyFailed);
    const std::vector<std::string> lines = scene.MonkeyLines();
    ASSERT_FALSE(lines.empty());
    ASSERT_LT(lines.size(), 5000u) << "the run stops at the fault";
    const std::string last = lines.back();
    // Skips the 8 characters of the event key with its quotes and colon. For event 137 the rest
    // starts with 137 and a comma, and cutting at that comma leaves the bare number for the
    // expected message.
    const std::string number = last.substr(last.find("\"event\":") + 8);
    const std::string expected =
        "error logged at event " + number.substr(0, number.find(',')) + " of seed 9 (" + "drag ";
    EXPECT_NE(scene.errors.str().find(expected), std::string::npos) << scene.errors.str();
    EXPECT_NE(scene.errors.str().find("the faulty button broke"), std::string::npos);
    EXPECT_EQ(scene.faultAtLine, scene.printed.size())
        << "the event was printed before it was sent, and nothing after it";
}

TEST(Monkey, AFrameOverTheLimitStopsTheRun) {
    MonkeyScene scene;
    // No frame can take less than 0 ms, so a limit of -1 makes the very first one too long,
    // whatever the machine's speed.
    EXPECT_EQ(scene.Run("monkey 100 1\n", -1), ScriptDriver::kExitMonkeyFailed);
    EXPECT_EQ(scene.MonkeyLines().size(), 1u);
    EXPECT_NE(scene.errors.str().find("a frame took"), std::string::npos) << scene.errors.str();
    EXPECT_NE(scene.errors.str().find("at event 1 of seed 1"), std::string::npos);
}

TEST(Monkey, ACrashIsReportedWithTheSeedAndTheEventNumber) {
    // The statement runs in a child process, so the signal does not end the test program. The
    // child must exit by itself with status 3; being killed by the signal would not match. The
    // pattern is checked against the child's stderr, not the scene's errors stream.
    EXPECT_EXIT(
        {
            MonkeyScene scene([] { std::raise(SIGSEGV); });
            scene.Run("monkey 5000 11\n");
        },
        ::testing::ExitedWithCode(3),
        "monkey failed: crash at event [0-9]+ of seed 11 \\(drag .*\n"
        "halden: signal SIGSEGV, stack:\n.*app_tests");
}

TEST(Monkey, ARunKeptOnAScreenTapsItsTabAgainAtIntervals) {
    MonkeyScene scene;
    ASSERT_EQ(scene.Run("monkey 60 3 HomeTab\n"), 0) << scene.errors.str();
    const std::vector<std::string> lines = scene.MonkeyLines();
    // Event n is at index n - 1. The last event looked at must be within the 60 of the run, so
    // kReturnEvery may be at most 29 (1 + 2 × 29 = 59); at 30 the index would pass the end of the
    // lines.
    for (long long event : {1LL, 1 + Monkey::kReturnEvery, 1 + 2 * Monkey::kReturnEvery}) {
        EXPECT_NE(lines[static_cast<size_t>(event - 1)].find(
                      "\"action\":\"screen\",\"command\":\"tap name:HomeTab\""),
                  std::string::npos)
            << lines[static_cast<size_t>(event - 1)];
    }
}

}  // namespace
}  // namespace halden
