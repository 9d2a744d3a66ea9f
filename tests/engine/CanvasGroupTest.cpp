// Effective group values: alphas multiply, flags must all hold, a group can
// ignore those above it, and a disabled group counts for nothing.
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {
namespace {

// Checks how CanvasGroups along a chain of nodes combine into one effect, and how a Button obeys
// it. Outer and Inner carry groups while Middle has none, so values have to pass through a node
// without a group. EffectAt is asked again after each change, and the result must follow the
// current settings.
class CanvasGroupTest : public ::testing::Test {
  protected:
    Scene scene;
    Node& outer = scene.Root().CreateChild("Outer");
    Node& middle = outer.CreateChild("Middle");
    Node& inner = middle.CreateChild("Inner");
    CanvasGroup& outerGroup = outer.AddComponent<CanvasGroup>();
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
};

TEST_F(CanvasGroupTest, AlphaMultipliesAndFlagsCombineByAnd) {
    outerGroup.SetAlpha(0.5f);
    innerGroup.SetAlpha(0.5f);
    outerGroup.SetInteractable(false);
    // Alpha is 0.5 * 0.5 = 0.25, and one false flag above is enough. Middle has no group and takes
    // Outer's 0.5.
    const auto effect = CanvasGroup::EffectAt(inner);
    EXPECT_FLOAT_EQ(effect.alpha, 0.25f);
    EXPECT_FALSE(effect.interactable);
    EXPECT_TRUE(effect.blocksRaycasts);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectAt(middle).alpha, 0.5f);
}

TEST_F(CanvasGroupTest, IgnoringParentGroupsAndDisabledGroups) {
    outerGroup.SetAlpha(0.2f);
    outerGroup.SetBlocksRaycasts(false);
    // The walk upwards stops at this group, so Outer's 0.2 and its raycast flag no longer count.
    innerGroup.SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectAt(inner).alpha, 1);
    EXPECT_TRUE(CanvasGroup::EffectAt(inner).blocksRaycasts);

    innerGroup.SetIgnoreParentGroups(false);
    // Inner listens to its parents again, so only the disabling keeps Outer's 0.2 out.
    outerGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectAt(inner).alpha, 1);
    EXPECT_TRUE(CanvasGroup::EffectAt(inner).blocksRaycasts);
}

TEST_F(CanvasGroupTest, AlphaIsKeptBetweenZeroAndOne) {
    innerGroup.SetAlpha(3);
    EXPECT_FLOAT_EQ(innerGroup.Alpha(), 1);
    innerGroup.SetAlpha(-1);
    EXPECT_FLOAT_EQ(innerGroup.Alpha(), 0);
}

TEST_F(CanvasGroupTest, ButtonClicksOnlyWhenEveryGroupAboveIsInteractable) {
    Button& button = inner.CreateChild("Button").AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
    outerGroup.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    outerGroup.SetInteractable(true);
    // The groups allow clicks again here, so the button's own flag is what stops this one.
    button.SetInteractable(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The button is interactable again, so the unchanged count shows that the listener is gone.
    button.onClick.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace halden::engine
