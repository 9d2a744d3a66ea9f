// The map artwork in solid colours: a cache the warnings screen fills as it
// is built, so nothing of it is forced to the disk on the frame loop, and a
// picture a crash left damaged is written again.
#include "scene/MapPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

constexpr const char* kArt = "art/map/outer-isle-fill.svg";
constexpr MapPictures::Part kPart{800, 100, 200, 150};
const engine::Color kRed{1, 0, 0, 0.5f};

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MapPicturesTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    platform::ServicesScope services{{.storage = &storage}};
};

TEST_F(MapPicturesTest, AColouredPictureIsCachedWithoutASaveOfTheStorage) {
    const engine::Sprite sprite = MapPictures::Coloured(kArt, kRed, kPart);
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
    const std::string whole = Contents(sprite.path);
    for (const std::string& damaged :
         {whole.substr(0, whole.size() / 2), std::string(), whole + "<!-- more -->"}) {
        std::ofstream(sprite.path, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(MapPictures::Coloured(kArt, kRed, kPart), sprite);
        EXPECT_EQ(Contents(sprite.path), whole);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cache" / "map-art"),
                            std::filesystem::directory_iterator()),
              1)
        << "no partial file is left";
}

}  // namespace
}  // namespace halden
