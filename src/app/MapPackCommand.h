// `halden map pack OUT.mbtiles [--zoom 9-15]`: fetches the region's tiles
// from the configured tile source (HALDEN_TILE_URL, its terrain style) into
// an MBTiles file the app reads through HALDEN_MAP_PACK. Every zoom of the
// range covers each sub-region's bounds with two tiles of sea round them,
// so a phone's screen centred anywhere on the land is filled. Each tile is
// committed as it arrives: a run that is interrupted leaves a usable pack,
// and the next run fetches only what is missing. Each run ends by writing
// the pack's `metadata` rows and leaving the file in rollback-journal mode,
// so the pack is one self-contained file to copy. Progress goes to `out`.
// Exit 0 when every tile is in the pack, 1 otherwise (naming why).
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "platform/Http.h"
#include "platform/RegionData.h"
#include "platform/TileKey.h"

namespace halden {

class CommandLine;

class MapPackCommand {
  public:
    struct Job {
        std::filesystem::path file;
        std::string urlTemplate;  // with {z}, {x}, {y}
        int minZoom = 9;
        int maxZoom = 15;
        const platform::RegionData* region = &platform::RegionData::Quenby();
        std::string name = "Quenby";
        std::string attribution{};  // the tile source's credit line
    };
    // In degrees, longitude for west and east.
    struct Bounds {
        double west = 0;
        double south = 0;
        double east = 0;
        double north = 0;
    };
    static constexpr int kAttempts = 3;  // per tile, before the run gives it up

    static int Run(const CommandLine& line, std::ostream& out, std::ostream& errors);
    static int Make(platform::Http& http, const Job& job, std::ostream& out, std::ostream& errors);
    // The tiles of the region at every zoom of the range, each once.
    static std::vector<platform::TileKey> TilesOf(const platform::RegionData& region, int minZoom,
                                                  int maxZoom);
    // The address template of the map's first type, the one the pack holds.
    static std::string TerrainTemplate(const std::string& tileUrl);
    // Whether the bytes start as a PNG, JPEG or WebP picture does.
    static bool LooksLikePicture(const std::string& body);
    // "png", "jpg" or "webp" as the bytes start; empty for anything else.
    static std::string PictureFormat(std::string_view body);
    // The smallest box holding every point; the points must not be empty.
    static Bounds BoundsOf(const std::vector<engine::Vector2>& points);

  private:
    // Fetches the missing tiles into the pack; the number given up, or -1
    // when the file cannot be written.
    static int FetchTiles(platform::Http& http, const Job& job, std::ostream& out,
                          std::ostream& errors);
    // The `metadata` rows, from the job and the tiles the file holds, and
    // the switch back from write-ahead logging. False, naming why, on error.
    static bool WriteMetadata(const Job& job, std::ostream& errors);
};

}  // namespace halden
