// What lies over the occurrences map, end to end through the headless player
// on the app's own scene at 1080 × 1920: the open destination search hides
// the find-place button under its bar, so a tap in the margin beside the bar,
// where the button's touch area reached, opens no second search; the open
// list hides it too, in the gaps between its cards. The pictures go to
// $HALDEN_OVERLAY_SCREENS when set, else to a temporary folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/TargetFinder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "map/EventPrefab.h"
#include "map/Map.h"
#include "map/OccasionMenu.h"
#include "shell/MenuManager.h"
#include "support/MapSessionFixture.h"
#include "support/PointProbe.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

class MapOverlaysEndToEndTest : public test::MapSessionFixture {
  protected:
    MapOverlaysEndToEndTest() : MapSessionFixture("HALDEN_OVERLAY_SCREENS", "overlays.script") {
        Start();
    }

    engine::Node& Named(const std::string& name) const {
        return *TargetFinder::Find(scene_->Root(), "name:" + name);
    }
    Menu* Top() const {
        return scene_->Root()
            .Find("MenuManager")
            ->GetComponent<MenuManager>()
            ->GetCurrentShowingMenu();
    }
    static std::string TapAt(engine::Vector2 point) {
        const std::string at = std::to_string(point.x) + " " + std::to_string(point.y);
        return "drag " + at + " " + at + " 0.05\n";
    }
};

TEST_F(MapOverlaysEndToEndTest, ATapBesideTheOpenSearchBarOpensNoSecondSearch) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("wait 4\ntap name:OccasionTab\nwait 2\n"), 0) << errors.str();
    engine::Node& button = Named("FindPlaceButton");
    const engine::ScreenRect touch = engine::RectResolver::ScreenRectOf(button);
    const engine::Vector2 corner{touch.x + touch.width - 3, touch.y + 3};
    ASSERT_EQ(Run("tap name:FindPlaceButton\nwait 1\n"), 0) << errors.str();
    const Menu* search = Top();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->Name(), "SelectDestinationMenu");
    ASSERT_FALSE(engine::RectResolver::ScreenRectOf(Named("SearchBar")).Contains(corner));
    ASSERT_EQ(Run("screenshot " + Shot("search-open.png") + "\n"), 0) << errors.str();

    ASSERT_EQ(Run(TapAt(corner) + "wait 1\n"), 0) << errors.str();
    EXPECT_EQ(Top(), search) << "a second search opened over the first";
    ASSERT_EQ(Run("tap name:CloseDestinationButton\nwait 1\n"), 0) << errors.str();
    EXPECT_EQ(Top()->Name(), "OccasionMenu");
    EXPECT_TRUE(test::PointProbe::Reaches(scene_->Root(), corner, button))
        << "the button is back once the search closed";
}

TEST_F(MapOverlaysEndToEndTest, TheFindPlaceButtonDoesNotShowThroughAGapBetweenTheCards) {
    ASSERT_TRUE(started);
    ASSERT_EQ(Run("wait 4\ntap name:OccasionTab\nwait 2\ntap name:ListButton\nwait 1\n"), 0)
        << errors.str();
    engine::Node& button = Named("FindPlaceButton");
    const engine::Vector2 face = engine::RectResolver::ScreenRectOf(*button.Find("Face")).Center();
    auto* screen = dynamic_cast<OccasionMenu*>(Top());
    ASSERT_NE(screen, nullptr);
    // The gap below the card that lies over the button's face, scrolled up
    // to it.
    const auto cardOver = [&]() -> std::optional<engine::ScreenRect> {
        for (const EventPrefab* card : screen->eventsContent->Rows<EventPrefab>()) {
            const engine::ScreenRect rect = engine::RectResolver::ScreenRectOf(card->GetNode());
            if (rect.y <= face.y && face.y <= rect.y + rect.height) {
                return rect;
            }
        }
        return std::nullopt;
    };
    const std::optional<engine::ScreenRect> card = cardOver();
    ASSERT_TRUE(card.has_value());
    screen->eventsContent->scroll->content->Rect().anchoredPosition.y +=
        card->y + card->height - face.y + 2;
    ASSERT_EQ(Run("frames 2\n"), 0) << errors.str();
    ASSERT_FALSE(cardOver().has_value()) << "a gap lies under the face's middle";
    EXPECT_FALSE(test::PointProbe::PaintedOnTop(scene_->Root(), face, button));
    ASSERT_EQ(Run("screenshot " + Shot("list-gap-over-button.png") + "\n"), 0) << errors.str();
}

}  // namespace
}  // namespace halden
