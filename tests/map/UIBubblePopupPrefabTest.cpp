// The bubble that follows a marker: it finds the scene's canvas, follows the
// map's position and zoom events while active, stands on top of its marker's
// picture, shows only while the marker is in view, and lets go of the events
// when put away.
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "map/UIBubblePopupPrefab.h"
#include "platform/MapMarker.h"
#include "support/RecordingMap.h"

namespace halden {
namespace {

class UIBubblePopupPrefabTest : public ::testing::Test {
  protected:
    UIBubblePopupPrefabTest() {
        canvasNode.AddComponent<engine::Canvas>();
        bubble = &canvasNode.CreateChild("Bubble").AddComponent<UIBubblePopupPrefab>();
        bubble->mapView = &map;
        bubble->targetMarker = &marker;
    }

    // The map and the marker outlive the scene that holds the bubble.
    test::RecordingMap map;
    // 100 units tall; the fake map puts it at its position × 1000.
    platform::MapMarker marker{{0.3f, 0.5f}, engine::Sprite{"pin", "pin.svg", 80, 100}, "", 1};
    engine::Scene scene;
    engine::Node& canvasNode = scene.Root().CreateChild("Canvas");
    UIBubblePopupPrefab* bubble = nullptr;
};

TEST_F(UIBubblePopupPrefabTest, FollowsItsMarkerWhileActive) {
    EXPECT_EQ(bubble->canvas, canvasNode.GetComponent<engine::Canvas>());
    marker.Place({260, 400, 80, 100}, true);
    bubble->ActiveBubble();
    EXPECT_TRUE(bubble->IsActive);
    EXPECT_EQ(map.ListenerCount(), 2);
    EXPECT_TRUE(bubble->GetNode().ActiveSelf());
    EXPECT_EQ(bubble->GetNode().Rect().anchoredPosition, (engine::Vector2{300, -400}));

    marker.SetPosition({0.6f, 0.7f});
    map.TellPositionChanged();
    EXPECT_EQ(bubble->GetNode().Rect().anchoredPosition, (engine::Vector2{600, -600}));

    marker.Place({0, 0, 80, 100}, false);  // scrolled out of the view
    map.TellPositionChanged();
    EXPECT_FALSE(bubble->GetNode().ActiveSelf());

    bubble->ActiveBubble();  // already active: no second subscription
    EXPECT_EQ(map.ListenerCount(), 2);
    bubble->DesactiveBubble();
    EXPECT_FALSE(bubble->IsActive);
    EXPECT_EQ(map.ListenerCount(), 0);
    EXPECT_FALSE(bubble->GetNode().ActiveSelf());
}

TEST_F(UIBubblePopupPrefabTest, DeletingLetsGoOfTheEventsAndTheNode) {
    bubble->ActiveBubble();
    bubble->DeleteBubble();
    EXPECT_EQ(map.ListenerCount(), 0);
    scene.RunFrames(1);
    EXPECT_EQ(canvasNode.ChildCount(), 0u);
}

TEST_F(UIBubblePopupPrefabTest, WithoutAMarkerNothingMoves) {
    bubble->targetMarker = nullptr;
    bubble->GetNode().Rect().anchoredPosition = {7, 7};
    bubble->UpdateBubblePosition();
    EXPECT_EQ(bubble->GetNode().Rect().anchoredPosition, (engine::Vector2{7, 7}));
}

}  // namespace
}  // namespace halden
