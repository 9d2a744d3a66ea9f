// The map artwork in solid colours: a cache the warnings screen fills as it
// is built, written off the frame loop and never forced to the disk, each
// picture once, at the size the sprite says; a picture a crash left damaged
// is written again.
#include "scene/MapPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopStorage.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "shell/SpriteArtwork.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

constexpr const char* kArt = "art/map/outer-isle-fill.svg";
// The four numbers are x, y, width and height in the drawing's units: the first two only move the
// viewBox, while the last two also become the sprite's size, 200 by 150.
constexpr MapPictures::Part kPart{800, 100, 200, 150};
const engine::Color kRed{1, 0, 0, 0.5f};

// Reads in binary so that two pictures compare byte for byte. A file that cannot be opened gives
// an empty string, which the callers' comparisons then reject.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The order of the members matters: the storage takes its paths from the folder and the services
// point at the storage. They are destroyed in reverse, so the folder goes last.
class MapPicturesTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    platform::ServicesScope services{{.storage = &storage}};
};

TEST_F(MapPicturesTest, AColouredPictureIsCachedWithoutASaveOfTheStorage) {
    const engine::Sprite sprite = MapPictures::Coloured(kArt, kRed, kPart);
    // The picture is written off the calling thread, so its file can be read only after this wait.
    // The count of operations below then covers the write too.
    platform::PictureFiles::Flush();
    EXPECT_EQ(storage.Faults().OperationCount(), 0) << "no durable write, fsync or rename";
    const std::string svg = Contents(sprite.path);
    EXPECT_NE(svg.find(R"(fill="#FF0000" fill-opacity="0.5")"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(viewBox="800 100 200 150")"), std::string::npos) << svg;
    EXPECT_EQ(sprite.width, 200);
    EXPECT_EQ(sprite.height, 150);
    EXPECT_EQ(std::filesystem::path(sprite.path).parent_path(), folder / "cache" / "map-art");
}

TEST_F(MapPicturesTest, APictureLeftShortOrChangedIsWrittenAgain) {
    const engine::Sprite sprite = MapPictures::Coloured(kArt, kRed, kPart);
    platform::PictureFiles::Flush();
    const std::string whole = Contents(sprite.path);
    // Half the bytes, no bytes and extra bytes at the end: each differs from the whole in length,
    // so finding a file under the right name is not enough to keep it.
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), std::string(), whole + "<!-- more -->"}) {
        // The stream is a temporary, closed at the end of this statement, so the damage is on the
        // disk before the picture is asked for again.
        std::ofstream(sprite.path, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(MapPictures::Coloured(kArt, kRed, kPart), sprite);
        platform::PictureFiles::Flush();
        EXPECT_EQ(Contents(sprite.path), whole);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cache" / "map-art"),
                            std::filesystem::directory_iterator()),
              1)
        << "no partial file is left";
}

TEST(MapPicturesOnASlowDiskTest, AnAreaDoesNotWaitForTheDiskAndIsWrittenOnceInItsColour) {
    test::TemporaryFolder folder;
    test::SlowDisk disk(folder / "data", folder / "cache");
    platform::ServicesScope services{{.storage = &disk}};
    // The fractional width checks that the size given before any file exists equals the one
    // measured from the written picture at the end.
    const MapPictures::Part part{100, 50, 300.5f, 200};
    const engine::Sprite sprite = MapPictures::Coloured(kArt, kRed, part);
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the picture
    EXPECT_FALSE(std::filesystem::exists(sprite.path));
    EXPECT_EQ(MapPictures::Coloured(kArt, kRed, part), sprite)
        << "the same area asked again while it waits";
    // The held write has to be let go before the flush, which waits for it.
    disk.Release();
    platform::PictureFiles::Flush();
    EXPECT_FALSE(disk.GaveUp()) << "making the area waited for the disk";
    ASSERT_EQ(disk.Arrived().size(), 1u);
    EXPECT_EQ(Contents(sprite.path), disk.Arrived().front());
    EXPECT_EQ(SpriteArtwork::Measured(sprite.name, sprite.path, Contents(sprite.path)), sprite)
        << "the sprite's size is the picture's own";
}

}  // namespace
}  // namespace halden
