// The occurrences screen's map, on the tree the screen's own template builds:
// the picture it reports stays the same while the list covers it and while it
// rests uncovered, and changes as soon as the map moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "map/Map.h"
#include "map/OccasionMenu.h"
#include "platform/CurlHttp.h"
#include "platform/MapView.h"
#include "platform/Services.h"
#include "platform/TileMap.h"
#include "scene/OccasionMenuTemplate.h"
#include "shell/ThemeFile.h"
#include "support/MainScreenFixture.h"

namespace halden {
namespace {

class OccasionMapRevisionTest : public test::MainScreenFixture {
  protected:
    platform::CurlHttp http;
    platform::ServicesScope withHttp{WithHttp()};

    OccasionMapRevisionTest() {
        ThemeFile::ReadAtStart(theme, skin);
        theme.languages.clear();
        occasionLink.Constructor(
            AppTemplate<OccasionMenu>("OccasionMenu", &OccasionMenuTemplate::Make));
        StartWith(occasionLink);
        API::MapEvents event;
        event.eventType = "Incêndios";
        event.eventName = "Incêndio rural";
        event.eventCoordinateVector2 = {-16.95f, 32.76f};
        event.eventEndingDateTime = DateTime::Of(9999, 1, 1, 1, 1, 1);
        saved->mapEvents = {event};
        scene.RunFor(0.5);
    }

    platform::ServiceSet WithHttp() {
        platform::ServiceSet set = platform::Services::Current();
        set.http = &http;
        return set;
    }

    OccasionMenu& Screen() const { return Current<OccasionMenu>(); }
    platform::TileMap& Tiles() const {
        return *Map::Instance->GetNode().GetComponent<platform::TileMap>();
    }
    // How many different revisions the map reports over `frames` frames.
    int RevisionsOver(int frames) {
        std::set<std::uint64_t> seen;
        for (int i = 0; i < frames; ++i) {
            scene.RunFrames(1);
            seen.insert(Tiles().Revision());
        }
        return static_cast<int>(seen.size());
    }
};

TEST_F(OccasionMapRevisionTest, TheMapKeepsItsPictureUnderTheListAndAtRestAndChangesAsItMoves) {
    Screen().Press_SetList();
    scene.RunFor(0.5);
    ASSERT_FALSE(Tiles().GetNode().ActiveInHierarchy()) << "the open list covers the map";
    EXPECT_EQ(RevisionsOver(120), 1) << "covered";
    Screen().Press_SetList();
    scene.RunFor(1);
    ASSERT_TRUE(Tiles().GetNode().ActiveInHierarchy());
    EXPECT_EQ(RevisionsOver(120), 1) << "uncovered and still";
    const std::uint64_t still = Tiles().Revision();
    Map::Instance->map->SetPosition({-16.90f, 32.70f});
    scene.RunFrames(1);
    EXPECT_NE(Tiles().Revision(), still) << "moved";
}

}  // namespace
}  // namespace halden
