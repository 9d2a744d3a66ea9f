// Screen events from the stack: open, close (recorded), re-open, destroy.
#include "app/ScreenWatcher.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/Canvas.h"
#include "engine/Scene.h"
#include "shell/MenuLinker.h"

namespace halden {
namespace {

// Drives a real menu stack one frame at a time and compares the exact text the watcher writes with
// the expected event lines. Each step changes the stack, runs a frame, lets the watcher check the
// scene, then takes and empties the output, so a step sees just its own events. The two empty
// screen classes differ in name alone, which is what the lines report.
class FirstScreen : public Menu {};
class SecondScreen : public Menu {};

template <class T>
engine::Template<Menu> ScreenTemplate(const std::string& name) {
    return engine::Template<T>(name, [](engine::Node& root) -> T& {
        root.AddComponent<engine::Canvas>();
        return root.AddComponent<T>();
    });
}

class ScreenWatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
        manager->startingScreen = &first;
    }

    void Frame() {
        scene.RunFrames(1);
        watcher.Check();
    }

    std::string TakeLines() {
        std::string lines = out.str();
        out.str("");
        return lines;
    }

    static std::string Line(const std::string& event, const std::string& className) {
        // The time is 0 because the fixture's event stream gets a clock that returns 0.0.
        return "{\"t\":0,\"kind\":\"screen\",\"event\":\"" + event + "\",\"class\":\"" + className +
               "\"}\n";
    }

    // Order matters: events is built from out, and watcher from scene and events.
    engine::Scene scene;
    std::ostringstream out;
    EventStream events{out, [] { return 0.0; }, {}};
    ScreenWatcher watcher{scene, events};
    MenuLinker first{"First", ScreenTemplate<FirstScreen>("FirstScreen")};
    MenuLinker second{"Second", ScreenTemplate<SecondScreen>("SecondScreen")};
    MenuManager* manager = nullptr;
};

TEST_F(ScreenWatcherTest, ReportsOpenCloseReopenAndDestroyByClassName) {
    Frame();
    EXPECT_EQ(TakeLines(), Line("open", "FirstScreen"));
    Frame();
    EXPECT_EQ(TakeLines(), "") << "nothing happened";

    Menu& opened = manager->OpenMenu(second);
    Frame();
    EXPECT_EQ(TakeLines(), Line("open", "SecondScreen"))
        << "the screen hidden under a full screen stays open";

    opened.Close();
    Frame();
    EXPECT_EQ(TakeLines(), Line("close", "SecondScreen"));

    manager->OpenMenu(second);
    Frame();
    EXPECT_EQ(TakeLines(), Line("open", "SecondScreen")) << "the recorded screen shown again";

    manager->ResetStack();
    Frame();
    // Searches instead of comparing, so other events reported in the same frame are allowed.
    EXPECT_NE(TakeLines().find(Line("destroy", "FirstScreen")), std::string::npos);
}

}  // namespace
}  // namespace halden
