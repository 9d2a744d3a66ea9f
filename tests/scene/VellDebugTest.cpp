// The test-build error pop-ups in the app's scene: which log lines show, what
// they say, lines logged on another thread, a tap dismissing one, and the
// scene's default, without them.
#include "widgets/VellDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "scene/SceneAssets.h"
#include "scene/VellDebugTemplate.h"
#include "shell/ErrorPopUp.h"
#include "support/AppSceneFixture.h"

namespace halden {
namespace {

class VellDebugTest : public test::AppSceneFixture {
  protected:
    engine::Node& Manager() const { return *scene.Root().Find("MenuManager"); }
    // The object the scene gets with --debug-popups.
    void AddDebugPopUps() {
        VellDebugTemplate::Add(scene.Root(), Manager(), *assets->context);
        scene.RunFrames(1);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& child : Manager().Children()) {
            if (const auto* popUp = child->GetComponent<ErrorPopUp>()) {
                texts.push_back(popUp->description->GetText());
            }
        }
        return texts;
    }
};

TEST_F(VellDebugTest, ErrorsShowWithTheirTextExceptRemoteNotificationOnesAndATapDismisses) {
    AddDebugPopUps();
    const size_t before = Shown().size();  // the start-up may log its own
    engine::Log::Info("Loaded 12 occurrences");
    engine::Log::Warning("Slow answer");
    engine::Log::Error("Failed to register for remote notification");
    engine::Log::Error("The data file could not be saved");
    std::thread([] { engine::Log::Error("Tile 9/100/200 could not be decoded"); }).join();
    scene.RunFrames(1);
    std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before], "The data file could not be saved\n");
    EXPECT_EQ(shown[before + 1], "Tile 9/100/200 could not be decoded\n");

    Manager()
        .Children()
        .back()
        ->Find("DebugErrorCard")
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    scene.RunFrames(1);
    EXPECT_EQ(Shown().size(), before + 1);
}

TEST_F(VellDebugTest, WithoutTheOptionNoErrorShows) {
    scene.RunFrames(1);
    engine::Log::Error("The data file could not be saved");
    scene.RunFrames(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(scene.Root().Find("VellDebug"), nullptr);
}

}  // namespace
}  // namespace halden
