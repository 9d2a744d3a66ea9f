// The offline map pack: which tiles it covers, and writing it from a real
// tile server on loopback, through a failure and a resumed run, into a file
// the map's pack reader serves.
#include "app/MapPackCommand.h"

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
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
        std::string format;  // as the pack's metadata names it; empty for no picture
    };
    const Case cases[] = {{kPng, "png"},
                          {"\xff\xd8\xff\xe0jpeg", "jpg"},
                          {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp"},
                          {"<html>rate limited</html>", ""},
                          {"", ""},
                          {"GIF89a", ""},
                          {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapPackCommand::PictureFormat(c.body), c.format) << c.body;
        EXPECT_EQ(MapPackCommand::LooksLikePicture(c.body), !c.format.empty()) << c.body;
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

// The rows of the pack's `metadata` table, and its journal mode.
std::map<std::string, std::string> MetadataOf(const std::filesystem::path& file,
                                              std::string& journal) {
    sqlite3* db = nullptr;
    std::map<std::string, std::string> rows;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT name, value FROM metadata", -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        EXPECT_FALSE(rows.contains(name)) << name << " twice";
        rows[name] = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    sqlite3_step(statement);
    journal = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return rows;
}

// Each run leaves one row per name, the zooms of every tile held (a second
// run over a wider range widens them), bounds round the island, and one
// file in rollback-journal mode with nothing beside it.
TEST_F(MapPackServerTest, ThePackDescribesItselfAndStandsAlone) {
    MapPackCommand::Job job = Job();
    job.attribution = "Map data: the Quenby survey";
    ASSERT_EQ(MapPackCommand::Make(http, job, out, errors), 0) << errors.str();
    job.maxZoom = 11;
    ASSERT_EQ(MapPackCommand::Make(http, job, out, errors), 0) << errors.str();

    std::string journal;
    const std::map<std::string, std::string> rows = MetadataOf(job.file, journal);
    EXPECT_EQ(journal, "delete");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(std::filesystem::exists(job.file.string() + suffix)) << suffix;
    }
    const std::map<std::string, std::string> expected = {
        {"name", "Quenby"},
        {"type", "baselayer"},
        {"format", "png"},
        {"attribution", "Map data: the Quenby survey"},
        {"minzoom", "9"},
        {"maxzoom", "11"},
        {"bounds", rows.count("bounds") ? rows.at("bounds") : "missing"}};
    EXPECT_EQ(rows, expected);
    double west = 0, south = 0, east = 0, north = 0;
    ASSERT_EQ(
        std::sscanf(expected.at("bounds").c_str(), "%lf,%lf,%lf,%lf", &west, &south, &east, &north),
        4);
    // Harbourton lies inside; the box is an island's, not the world's.
    EXPECT_LT(west, -16.91);
    EXPECT_GT(east, -16.91);
    EXPECT_LT(south, 32.65);
    EXPECT_GT(north, 32.65);
    EXPECT_LT(east - west, 5);
    EXPECT_LT(north - south, 5);
}

}  // namespace
}  // namespace halden
