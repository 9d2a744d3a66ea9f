// The scan of a node's UI components: kept while a pass runs, and scanned
// again when one of them is switched on or off during it.
#include <gtest/gtest.h>

#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/NodeParts.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"

namespace halden::engine {
namespace {

class NodePartsTest : public ::testing::Test {
  protected:
    testing::ReferenceScreen screen;
    Scene scene;
};

TEST_F(NodePartsTest, AComponentSwitchedOnOrOffInAPassIsSeenAtOnce) {
    Node& node = testing::AddCanvas(scene, "Root").GetNode().CreateChild("Node");
    Image& image = node.AddComponent<Image>();
    Text& text = node.AddComponent<Text>();
    const NodeParts::Scope pass;
    EXPECT_EQ(NodeParts::Of(node).image, &image);
    image.SetEnabled(false);
    EXPECT_EQ(NodeParts::Of(node).image, nullptr);
    EXPECT_EQ(NodeParts::Of(node).text, &text);
    {
        const NodeParts::Scope inner;  // shares the outer pass's scans
        image.SetEnabled(true);
        EXPECT_EQ(NodeParts::Of(node).image, &image);
    }
    EXPECT_EQ(NodeParts::Of(node).image, &image);
}

TEST_F(NodePartsTest, EachPassScansAfresh) {
    Node& node = testing::AddCanvas(scene, "Root").GetNode().CreateChild("Node");
    {
        const NodeParts::Scope pass;
        EXPECT_FALSE(NodeParts::Of(node).hasGroup);
    }
    // Added between passes, without a switch: the next pass sees it.
    node.AddComponent<CanvasGroup>();
    EXPECT_TRUE(NodeParts::Of(node).hasGroup);
    const NodeParts::Scope pass;
    EXPECT_TRUE(NodeParts::Of(node).hasGroup);
}

}  // namespace
}  // namespace halden::engine
