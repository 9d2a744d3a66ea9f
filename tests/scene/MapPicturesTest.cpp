// The map's areas in their colours: made without waiting for the disk, each
// written once, at the size the sprite says.
#include "scene/MapPictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "shell/SpriteArtwork.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

TEST(MapPicturesTest, AnAreaDoesNotWaitForTheDiskAndIsWrittenOnceInItsColour) {
    test::TemporaryFolder folder;
    test::SlowDisk disk(folder / "data", folder / "cache");
    platform::ServicesScope services{{.storage = &disk}};
    const engine::Color red{1, 0, 0, 0.5f};
    const MapPictures::Part part{100, 50, 300.5f, 200};
    const engine::Sprite sprite = MapPictures::Coloured("art/map/outer-isle-fill.svg", red, part);
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the picture
    EXPECT_FALSE(std::filesystem::exists(sprite.path));
    EXPECT_EQ(MapPictures::Coloured("art/map/outer-isle-fill.svg", red, part), sprite)
        << "the same area asked again while it waits";
    disk.Release();
    platform::PictureFiles::Flush();
    EXPECT_FALSE(disk.GaveUp()) << "making the area waited for the disk";
    ASSERT_EQ(disk.Arrived().size(), 1u);
    EXPECT_EQ(disk.ReadFile(sprite.path, 1 << 20), disk.Arrived().front());
    EXPECT_NE(disk.Arrived().front().find(R"(fill="#FF0000" fill-opacity="0.5")"),
              std::string::npos);
    EXPECT_EQ(SpriteArtwork::Measured(sprite.name, sprite.path), sprite)
        << "the sprite's size is the picture's own";
}

}  // namespace
}  // namespace halden
