// A screen's own show and hide clips, and the full-screen cover.
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/AutoMenuAnimation.h"
#include "shell/FixBackground.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"
#include "support/ScreenParts.h"

namespace halden {
namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Node;

using test::ScreenParts;

class Home : public Menu {};
class Panel : public Menu {};

// Follows one screen through opening, closing and opening again. The companion has to start the
// hide clip while the node is still active, and the menu must wait for that clip before it
// switches the node off.
TEST(AutoMenuAnimation, PlaysShowOnEachActivationAndHideBeforeTheScreenCloses) {
    engine::Scene scene;
    MenuLinker home("Home", engine::Template<Home>("Home", [](Node& root) -> Home& {
                        root.AddComponent<engine::Canvas>();
                        return root.AddComponent<Home>();
                    }));
    MenuLinker panel("Panel", engine::Template<Panel>("Panel", [](Node& root) -> Panel& {
                         root.AddComponent<engine::Canvas>();
                         root.AddComponent<engine::CanvasGroup>();
                         auto& anim = root.AddComponent<engine::Animation>();
                         anim.AddClip(ScreenParts::Fade("Show", 0, 1, 0.25f));
                         anim.AddClip(ScreenParts::Fade("Hide", 1, 0, 0.25f));
                         root.AddComponent<AutoMenuAnimation>().anim = &anim;
                         Panel& menu = root.AddComponent<Panel>();
                         // Matches the 0.25 s of the hide clip. With a shorter length the node
                         // would be switched off in the middle of the fade.
                         menu.closeAnimationLength = 0.25f;
                         return menu;
                     }));
    auto& manager = scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    manager.startingScreen = &home;
    scene.RunFrames(1);

    Menu& opened = manager.OpenMenu(panel);
    auto* group = opened.GetComponent<engine::CanvasGroup>();
    auto* anim = opened.GetComponent<engine::Animation>();
    EXPECT_TRUE(anim->IsPlaying("Show"));
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    opened.Close();
    // No frame has run since Close, so the hide clip starts within the call itself, and the node
    // is still active to play it.
    EXPECT_TRUE(anim->IsPlaying("Hide"));
    EXPECT_TRUE(opened.GetNode().ActiveSelf());
    // Just past the 0.25 s close, when both the fade and the wait are over.
    scene.RunFor(0.3);
    EXPECT_FALSE(opened.GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);

    manager.OpenMenu(panel);  // re-shown: the show clip plays again
    EXPECT_TRUE(anim->IsPlaying("Show"));
}

TEST(AutoMenuAnimation, WithoutAnAnimationNamesItsNode) {
    engine::Scene scene;
    std::string error;
    // Keeps the text of the latest log message, which the check searches after the component is
    // added.
    engine::LogSubscription log([&](engine::LogLevel, const std::string& text) { error = text; });
    // Adding the component is enough to raise the error, with no frame run. The node's name in the
    // message tells which screen lacks its animation.
    scene.Root().CreateChild("ProfileMenu").AddComponent<AutoMenuAnimation>();
    EXPECT_NE(error.find("Animation not assigned to the AutoMenuAnimation of ProfileMenu"),
              std::string::npos);
}

// The members build on each other in declaration order: the node needs the scene, and the three
// components need the node. Moving one above what it uses would read a reference that is not yet
// set.
class FixBackgroundTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    Node& node = scene.Root().CreateChild("Cover");
    engine::CanvasGroup& group = node.AddComponent<engine::CanvasGroup>();
    engine::Animation& anim = node.AddComponent<engine::Animation>();
    FixBackground& cover = node.AddComponent<FixBackground>();

    void SetUp() override {
        group.SetAlpha(0);
        AnimationClip show = ScreenParts::Fade("Show", 0, 1, 0.5f);
        // Placed at 0.5 s, the very end of the clip, so the stored action runs when the cover is
        // already opaque.
        show.AddEvent(0.5f, "End_Animation");
        anim.AddClip(show);
        anim.AddClip(ScreenParts::Fade("Hide", 1, 0, 0.5f));
        // Links the clip's event name to the method. Without this handler the clip would end and
        // the stored action would not run.
        anim.AddEventHandler("End_Animation", [this] { cover.End_Animation(); });
        cover.animationFix = &anim;
        cover.canvasGroup = &group;
        scene.RunFrames(1);
    }
};

// No frame runs between the call and the checks: with nothing to wait for, the alpha is set
// directly and no clip is started.
TEST_F(FixBackgroundTest, WithoutActionTheCoverIsOpaqueAtOnce) {
    cover.Show(nullptr);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    EXPECT_FALSE(anim.IsPlaying());
}

// At 0.45 s the 0.5 s clip is still running, so the cover is not yet opaque and the action has not
// run. At about 0.55 s both have happened, and another second shows that the action is not
// repeated.
TEST_F(FixBackgroundTest, ActionRunsOnceWhenTheShowClipEnds) {
    int runs = 0;
    cover.Show([&] { ++runs; });
    scene.RunFor(0.45);
    EXPECT_EQ(runs, 0);
    EXPECT_LT(group.Alpha(), 1);
    scene.RunFor(0.1);
    EXPECT_EQ(runs, 1);
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    scene.RunFor(1);
    EXPECT_EQ(runs, 1);

    // The hide clip carries no event, so hiding only fades the cover out.
    cover.Hide();
    scene.RunFor(0.6);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

// ShowSideMenu takes no action of its own. It must leave GoToMenu as it was set before, and the
// end of the show clip then runs it once.
TEST_F(FixBackgroundTest, SideMenuShowKeepsTheStoredAction) {
    int runs = 0;
    cover.GoToMenu = [&] { ++runs; };
    cover.ShowSideMenu();
    scene.RunFor(0.6);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace halden
