// Writes the offline map pack.
#include "app/MapPackCommand.h"

#include <algorithm>
#include <deque>
#include <iomanip>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include <sqlite3.h>

#include "app/CommandLine.h"
#include "platform/CurlHttp.h"
#include "platform/Settings.h"
#include "platform/TileDiskCache.h"
#include "platform/TileLoader.h"
#include "platform/WebMercator.h"
#include "text/TextEdits.h"

namespace halden {

namespace {

using platform::TileKey;

// The most requests FetchTiles has open at a time.
constexpr int kMaxInFlight = 6;
// Counts for a single attempt, so a retried tile gets the full time again.
constexpr double kTileDeadline = 20;  // seconds
constexpr int kSeaMargin = 2;         // tiles round each sub-region

// A tile on its way, with the number of the attempt, counted from 1. It moves between FetchTiles'
// waiting queue and its map of open requests.
struct Flight {
    TileKey key;
    int attempt = 1;
};

// The carriage return writes each state over the previous one. The counts only grow during a run,
// so a new line is not shorter than the old and leaves no remains of it. FetchTiles ends the line.
void Progress(std::ostream& out, std::size_t done, std::size_t total, int failed) {
    out << "\rmap pack: " << done << " of " << total << " tiles";
    if (failed > 0) {
        out << ", " << failed << " failed";
    }
    out << std::flush;
}

// The first column of the statement's first row, as text; none when it
// fails or gives no row or a null.
std::optional<std::string> Single(sqlite3* db, const char* sql) {
    // Read as a blob with its length, because a tile's picture holds zero bytes that would cut a
    // plain C string. SQLite gives a null pointer for an empty blob, hence the "". The bytes are
    // copied before the statement that owns them is finalized.
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> value;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        value.emplace(bytes ? bytes : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return value;
}

// One prepared statement serves all rows and must be reset before the next binding. The first
// failure ends the loop; undoing the rows already inserted is left to the transaction the caller
// has opened.
bool Insert(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& rows) {
    sqlite3_stmt* statement = nullptr;
    bool done = sqlite3_prepare_v2(db, "INSERT INTO metadata (name, value) VALUES (?1, ?2)", -1,
                                   &statement, nullptr) == SQLITE_OK;
    for (const auto& [name, value] : rows) {
        if (!done) {
            break;
        }
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    return done;
}

// West, south, east, north is the order the pack's "bounds" entry uses.
std::string BoundsText(const MapPackCommand::Bounds& bounds) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(6) << bounds.west << "," << bounds.south << ","
         << bounds.east << "," << bounds.north;
    return text.str();
}

}  // namespace

// Covers the bounding box of each sub-region, not its exact outline, at every zoom in the range.
// Boxes and their margins can overlap, so `seen` keeps a tile from being listed twice, while the
// vector keeps the order from low zoom to high.
std::vector<TileKey> MapPackCommand::TilesOf(const platform::RegionData& region, int minZoom,
                                             int maxZoom) {
    std::set<std::tuple<int, int, int>> seen;
    std::vector<TileKey> tiles;
    for (int z = minZoom; z <= maxZoom; ++z) {
        // The highest column and row at this zoom: at zoom 3 there are 8 tiles a side, numbered 0
        // to 7.
        const int last = (1 << z) - 1;
        for (const platform::RegionArea& area : region.areas) {
            if (area.ring.empty()) {
                continue;
            }
            const Bounds bounds = BoundsOf(area.ring);
            // Tile rows count from north to south, so the north-west corner gives the smallest x
            // and y and the south-east corner the largest.
            const TileKey nw = platform::WebMercator::TileAt(bounds.west, bounds.north, z);
            const TileKey se = platform::WebMercator::TileAt(bounds.east, bounds.south, z);
            // The margin stops at the edge of the world: a first column of 1 less the margin of 2
            // starts at 0, not -1.
            for (int x = std::max(0, nw.x - kSeaMargin); x <= std::min(last, se.x + kSeaMargin);
                 ++x) {
                for (int y = std::max(0, nw.y - kSeaMargin); y <= std::min(last, se.y + kSeaMargin);
                     ++y) {
                    if (seen.insert({z, x, y}).second) {
                        tiles.push_back({z, x, y});
                    }
                }
            }
        }
    }
    return tiles;
}

// Throws on an empty list, so callers check first: TilesOf skips empty rings and WriteMetadata
// leaves the bounds out.
MapPackCommand::Bounds MapPackCommand::BoundsOf(const std::vector<engine::Vector2>& points) {
    Bounds bounds{points.at(0).x, points[0].y, points[0].x, points[0].y};
    for (const engine::Vector2 point : points) {
        bounds.west = std::min<double>(bounds.west, point.x);
        bounds.east = std::max<double>(bounds.east, point.x);
        bounds.south = std::min<double>(bounds.south, point.y);
        bounds.north = std::max<double>(bounds.north, point.y);
    }
    return bounds;
}

// Fills in the style alone; the other placeholders wait for the tile's address. An empty address
// stays empty, which Run tests for.
std::string MapPackCommand::TerrainTemplate(const std::string& tileUrl) {
    return TextEdits::ReplaceAll(tileUrl, "{style}", "terrain");
}

bool MapPackCommand::LooksLikePicture(const std::string& body) {
    return !PictureFormat(body).empty();
}

// Goes by the leading bytes and not by what the server declares. In a WebP file bytes 4 to 7 hold
// a length that varies, so they are passed over. Empty means none of the three formats.
std::string MapPackCommand::PictureFormat(std::string_view body) {
    if (body.starts_with("\x89PNG\r\n\x1a\n")) {
        return "png";
    }
    if (body.starts_with("\xff\xd8\xff")) {
        return "jpg";
    }
    if (body.size() > 12 && body.starts_with("RIFF") && body.substr(8, 4) == "WEBP") {
        return "webp";
    }
    return "";
}

int MapPackCommand::Run(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    Job job;
    job.file = line.packFile;
    job.minZoom = line.packZooms.first;
    job.maxZoom = line.packZooms.second;
    job.urlTemplate = TerrainTemplate(platform::Settings::Get("HALDEN_TILE_URL"));
    job.attribution = platform::Settings::Get("HALDEN_TILE_ATTRIBUTION");
    if (job.urlTemplate.empty()) {
        errors << "halden map pack: no tile source; set HALDEN_TILE_URL (`halden serve` prints "
                  "the dev server's)\n";
        return 1;
    }
    platform::CurlHttp http;
    return Make(http, job, out, errors);
}

// FetchTiles closes its pack when it returns, before WriteMetadata opens the same file. The
// metadata is written even when some tiles failed, so a partly filled pack is described too; the
// exit status is still 1 then.
int MapPackCommand::Make(platform::Http& http, const Job& job, std::ostream& out,
                         std::ostream& errors) {
    const int failed = FetchTiles(http, job, out, errors);
    if (failed < 0 || !WriteMetadata(job, errors)) {
        return 1;
    }
    const std::size_t total = TilesOf(*job.region, job.minZoom, job.maxZoom).size();
    if (failed > 0) {
        errors << "halden map pack: " << failed << " of " << total
               << " tiles could not be fetched; run the same command again to fetch them\n";
        return 1;
    }
    out << "map pack: " << job.file.string() << " holds the region's " << total << " tiles, zoom "
        << job.minZoom << " to " << job.maxZoom << "\n";
    return 0;
}

// Returns how many tiles failed after all their attempts, or -1 when the pack cannot be opened.
int MapPackCommand::FetchTiles(platform::Http& http, const Job& job, std::ostream& out,
                               std::ostream& errors) {
    platform::TileDiskCache pack(job.file, platform::TileDiskCache::Mode::Cache);
    if (!pack.IsOpen()) {
        errors << "halden map pack: cannot write " << job.file.string() << "\n";
        return -1;
    }
    const std::vector<TileKey> tiles = TilesOf(*job.region, job.minZoom, job.maxZoom);
    std::deque<Flight> waiting;
    for (const TileKey& key : tiles) {
        // Tiles a former run stored are not requested again, which is what makes repeating the
        // command fetch just the missing ones.
        if (!pack.Get(key)) {
            waiting.push_back({key});
        }
    }
    const std::size_t total = tiles.size();
    std::size_t done = total - waiting.size();
    int failed = 0;
    if (done > 0) {
        out << "map pack: " << done << " tiles already in " << job.file.string() << "\n";
    }
    std::map<platform::Http::Id, Flight> flying;
    Progress(out, done, total, failed);
    // Each round fills the free places, waits briefly for the network, then collects what has
    // finished. A retry goes back into `waiting`, so the loop ends when both containers are empty
    // and done plus failed equals total.
    while (!waiting.empty() || !flying.empty()) {
        while (flying.size() < kMaxInFlight && !waiting.empty()) {
            const Flight next = waiting.front();
            waiting.pop_front();
            platform::HttpRequest request;
            request.url = platform::TileLoader::AddressOf(job.urlTemplate, next.key);
            request.deadlineSeconds = kTileDeadline;
            flying.emplace(http.Send(std::move(request)), next);
        }
        http.WaitForActivity(0.1);
        http.Poll();
        for (auto it = flying.begin(); it != flying.end();) {
            if (!http.IsDone(it->first)) {
                ++it;
                continue;
            }
            const platform::HttpResponse answer = http.Take(it->first);
            // Copied before the erase, which destroys the map's entry; erase returns the next
            // position, so the loop goes on without ++it.
            const Flight flight = it->second;
            it = flying.erase(it);
            // A finished transfer is not enough: an error page sent with status 200 fails the
            // picture test and counts as a failed attempt, so it does not get into the pack.
            if (answer.result == platform::HttpResponse::Result::Success && answer.status == 200 &&
                LooksLikePicture(answer.body)) {
                pack.Put(flight.key, answer.body, std::numeric_limits<double>::infinity());
                ++done;
            } else if (flight.attempt < kAttempts) {
                // Joins the back of the queue, so the other waiting tiles go first. The first
                // request counts too, so a tile is requested at most kAttempts times.
                waiting.push_back({flight.key, flight.attempt + 1});
            } else {
                ++failed;
            }
            Progress(out, done, total, failed);
        }
    }
    out << "\n";
    return failed;
}

// Rollback-journal mode leaves no "-wal" or "-shm" file next to the pack,
// so the one file is the whole pack. The zooms are those of the tiles held,
// which a run over another range may have widened.
bool MapPackCommand::WriteMetadata(const Job& job, std::ostream& errors) {
    std::vector<engine::Vector2> land;
    for (const platform::RegionArea& area : job.region->areas) {
        land.insert(land.end(), area.ring.begin(), area.ring.end());
    }
    sqlite3* db = nullptr;
    bool written =
        sqlite3_open_v2(job.file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        Single(db, "PRAGMA journal_mode = DELETE") == "delete";
    if (written) {
        // MIN and MAX over an empty table give a null, which Single reports as no value, so the
        // zooms asked for stand in.
        std::vector<std::pair<std::string, std::string>> rows = {
            {"name", job.name},
            {"type", "baselayer"},
            {"attribution", job.attribution},
            {"minzoom",
             Single(db, "SELECT MIN(zoom_level) FROM tiles").value_or(std::to_string(job.minZoom))},
            {"maxzoom", Single(db, "SELECT MAX(zoom_level) FROM tiles")
                            .value_or(std::to_string(job.maxZoom))}};
        if (!land.empty()) {
            rows.emplace_back("bounds", BoundsText(BoundsOf(land)));
        }
        // One tile speaks for the whole pack. Without any tiles the format is unknown and its row
        // is left out.
        const std::string format =
            PictureFormat(Single(db, "SELECT tile_data FROM tiles LIMIT 1").value_or(""));
        if (!format.empty()) {
            rows.emplace_back("format", format);
        }
        // The old rows are deleted and the new ones inserted in one transaction. If a step fails,
        // the commit is not reached and closing the connection rolls back, so the former metadata
        // stays.
        written = sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM metadata;", nullptr, nullptr,
                               nullptr) == SQLITE_OK &&
                  Insert(db, rows) &&
                  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!written) {
        errors << "halden map pack: cannot finish " << job.file.string() << ": "
               << (db ? sqlite3_errmsg(db) : "out of memory") << "\n";
    }
    // A failed open usually still gives a handle that must be closed, and closing a null one does
    // nothing. The close comes after the message above, which reads its text from the handle.
    sqlite3_close_v2(db);
    return written;
}

}  // namespace halden
