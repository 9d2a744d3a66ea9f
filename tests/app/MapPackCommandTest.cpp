// The offline map pack: which tiles it covers, and writing it from a real
// tile server on loopback, through a failure and a resumed run, into a file
// the map's pack reader serves.
#include "app/MapPackCommand.h"

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "platform/CurlHttp.h"
#include "platform/TileDiskCache.h"
#include "platform/WebMercator.h"
#include "support/LoopbackServer.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

using platform::TileKey;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "tile";

TEST(MapPackCommandTest, CoversEverySubRegionAtEveryZoomOnce) {
    const platform::RegionData& region = platform::RegionData::Quenby();
    const std::vector<TileKey> tiles = MapPackCommand::TilesOf(region, 9, 12);
    std::set<std::tuple<int, int, int>> unique;
    for (const TileKey& key : tiles) {
        EXPECT_TRUE(key.IsValid());
        EXPECT_GE(key.z, 9);
        EXPECT_LE(key.z, 12);
        unique.insert({key.z, key.x, key.y});
    }
    EXPECT_EQ(unique.size(), tiles.size());
    // Every point of every sub-region's outline is on a packed tile at every
    // zoom.
    for (int z = 9; z <= 12; ++z) {
        for (const platform::RegionArea& area : region.areas) {
            for (const engine::Vector2 point : area.ring) {
                const TileKey key = platform::WebMercator::TileAt(point.x, point.y, z);
                EXPECT_TRUE(unique.contains({key.z, key.x, key.y})) << area.code << " z" << z;
            }
        }
    }
    // The open sea well south of the island is left out at the deepest zoom.
    const TileKey sea = platform::WebMercator::TileAt(-16.9, 32.3, 12);
    EXPECT_FALSE(unique.contains({sea.z, sea.x, sea.y}));
}

TEST(MapPackCommandTest, PicturesAreToldFromOtherAnswers) {
    struct Case {
        std::string body;
        bool picture;
    };
    const Case cases[] = {{kPng, true},
                          {"\xff\xd8\xff\xe0jpeg", true},
                          {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), true},
                          {"<html>rate limited</html>", false},
                          {"", false},
                          {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapPackCommand::LooksLikePicture(c.body), c.picture) << c.body;
    }
}

TEST(MapPackCommandTest, TheCommandLineNamesTheFileAndTheZooms) {
    const CommandLine line = CommandLine::Parse({"map", "pack", "out.mbtiles", "--zoom", "10-12"});
    EXPECT_EQ(line.command, Subcommand::MapPack);
    EXPECT_EQ(line.packFile, "out.mbtiles");
    EXPECT_EQ(line.packZooms, (std::pair{10, 12}));
    EXPECT_EQ(CommandLine::Parse({"map", "pack", "out.mbtiles"}).packZooms, (std::pair{9, 15}));
    const std::vector<std::vector<std::string>> wrong = {
        {"map", "pack"},
        {"map", "pick", "out.mbtiles"},
        {"map", "pack", "a.mbtiles", "b.mbtiles"},
        {"map", "pack", "out.mbtiles", "--zoom", "12-10"},
        {"map", "pack", "out.mbtiles", "--zoom", "9-20"},
        {"map", "pack", "out.mbtiles", "--zoom", "9"},
        {"map", "pack", "out.mbtiles", "--zoom", "-1-3"},
        {"run", "--zoom", "9-15"},
    };
    for (const auto& args : wrong) {
        EXPECT_THROW(CommandLine::Parse(args), CommandLineError) << args.back();
    }
}

class MapPackServerTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    test::LoopbackServer server;
    std::atomic<int> requests{0};
    // Tiles of this column answer 503 (none while it is -1).
    std::atomic<int> failingColumn{-1};
    platform::CurlHttp http;
    std::ostringstream out, errors;

    void SetUp() override {
        server.Server().Get(R"(/t/(\d+)/(\d+)/(\d+)\.png)",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                ++requests;
                                if (std::stoi(request.matches[2]) == failingColumn) {
                                    response.status = 503;
                                    return;
                                }
                                response.set_content(kPng + request.path, "image/png");
                            });
        server.Start();
    }
    MapPackCommand::Job Job() const {
        return {folder / "pack.mbtiles", server.Url("/t/{z}/{x}/{y}.png"), 9, 10};
    }
};

TEST_F(MapPackServerTest, AFailedRunIsResumedWithOnlyTheMissingTiles) {
    const std::vector<TileKey> tiles =
        MapPackCommand::TilesOf(platform::RegionData::Quenby(), 9, 10);
    failingColumn = tiles.back().x;
    std::size_t failing = 0;
    for (const TileKey& key : tiles) {
        failing += key.x == failingColumn ? 1 : 0;
    }
    ASSERT_GT(failing, 0U);
    ASSERT_LT(failing, tiles.size());

    EXPECT_EQ(MapPackCommand::Make(http, Job(), out, errors), 1);
    EXPECT_NE(errors.str().find(std::to_string(failing) + " of " + std::to_string(tiles.size()) +
                                " tiles could not be fetched"),
              std::string::npos)
        << errors.str();
    // Each failing tile was asked for as often as the run tries.
    EXPECT_EQ(requests,
              static_cast<int>(tiles.size() - failing + failing * MapPackCommand::kAttempts));

    failingColumn = -1;
    requests = 0;
    EXPECT_EQ(MapPackCommand::Make(http, Job(), out, errors), 0) << errors.str();
    EXPECT_EQ(requests, static_cast<int>(failing));
    EXPECT_NE(out.str().find("holds the region's " + std::to_string(tiles.size()) + " tiles"),
              std::string::npos)
        << out.str();

    // The map's reader finds each tile with the bytes the server sent.
    platform::TileDiskCache pack(Job().file, platform::TileDiskCache::Mode::ReadOnlyPack);
    ASSERT_TRUE(pack.IsOpen());
    for (const TileKey& key : tiles) {
        const auto entry = pack.Get(key);
        ASSERT_TRUE(entry) << key.z << "/" << key.x << "/" << key.y;
        EXPECT_EQ(entry->data, kPng + "/t/" + std::to_string(key.z) + "/" + std::to_string(key.x) +
                                   "/" + std::to_string(key.y) + ".png");
    }
}

}  // namespace
}  // namespace halden
