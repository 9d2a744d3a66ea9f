// Writes the offline map pack.
#include "app/MapPackCommand.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <tuple>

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

constexpr int kMaxInFlight = 6;
constexpr double kTileDeadline = 20;  // seconds
constexpr int kSeaMargin = 2;         // tiles round each sub-region

struct Flight {
    TileKey key;
    int attempt = 1;
};

void Progress(std::ostream& out, std::size_t done, std::size_t total, std::size_t failed) {
    out << "\rmap pack: " << done << " of " << total << " tiles";
    if (failed > 0) {
        out << ", " << failed << " failed";
    }
    out << std::flush;
}

}  // namespace

std::vector<TileKey> MapPackCommand::TilesOf(const platform::RegionData& region, int minZoom,
                                             int maxZoom) {
    std::set<std::tuple<int, int, int>> seen;
    std::vector<TileKey> tiles;
    for (int z = minZoom; z <= maxZoom; ++z) {
        const int last = (1 << z) - 1;
        for (const platform::RegionArea& area : region.areas) {
            if (area.ring.empty()) {
                continue;
            }
            float west = area.ring[0].x, east = west, south = area.ring[0].y, north = south;
            for (const engine::Vector2 point : area.ring) {
                west = std::min(west, point.x);
                east = std::max(east, point.x);
                south = std::min(south, point.y);
                north = std::max(north, point.y);
            }
            const TileKey nw = platform::WebMercator::TileAt(west, north, z);
            const TileKey se = platform::WebMercator::TileAt(east, south, z);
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

std::string MapPackCommand::TerrainTemplate(const std::string& tileUrl) {
    return TextEdits::ReplaceAll(tileUrl, "{style}", "terrain");
}

bool MapPackCommand::LooksLikePicture(const std::string& body) {
    return body.starts_with("\x89PNG\r\n\x1a\n") || body.starts_with("\xff\xd8\xff") ||
           (body.size() > 12 && body.starts_with("RIFF") && body.compare(8, 4, "WEBP") == 0);
}

int MapPackCommand::Run(const CommandLine& line, std::ostream& out, std::ostream& errors) {
    Job job;
    job.file = line.packFile;
    job.minZoom = line.packZooms.first;
    job.maxZoom = line.packZooms.second;
    job.urlTemplate = TerrainTemplate(platform::Settings::Get("HALDEN_TILE_URL"));
    if (job.urlTemplate.empty()) {
        errors << "halden map pack: no tile source; set HALDEN_TILE_URL (`halden serve` prints "
                  "the dev server's)\n";
        return 1;
    }
    platform::CurlHttp http;
    return Make(http, job, out, errors);
}

int MapPackCommand::Make(platform::Http& http, const Job& job, std::ostream& out,
                         std::ostream& errors) {
    platform::TileDiskCache pack(job.file, platform::TileDiskCache::Mode::Cache);
    if (!pack.IsOpen()) {
        errors << "halden map pack: cannot write " << job.file.string() << "\n";
        return 1;
    }
    const std::vector<TileKey> tiles = TilesOf(*job.region, job.minZoom, job.maxZoom);
    std::deque<Flight> waiting;
    for (const TileKey& key : tiles) {
        if (!pack.Get(key)) {
            waiting.push_back({key});
        }
    }
    const std::size_t total = tiles.size();
    std::size_t done = total - waiting.size(), failed = 0;
    if (done > 0) {
        out << "map pack: " << done << " tiles already in " << job.file.string() << "\n";
    }
    std::map<platform::Http::Id, Flight> flying;
    Progress(out, done, total, failed);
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
            const Flight flight = it->second;
            it = flying.erase(it);
            if (answer.result == platform::HttpResponse::Result::Success && answer.status == 200 &&
                LooksLikePicture(answer.body)) {
                pack.Put(flight.key, answer.body, std::numeric_limits<double>::infinity());
                ++done;
            } else if (flight.attempt < kAttempts) {
                waiting.push_back({flight.key, flight.attempt + 1});
            } else {
                ++failed;
            }
            Progress(out, done, total, failed);
        }
    }
    out << "\n";
    if (failed > 0) {
        errors << "halden map pack: " << failed << " of " << total
               << " tiles could not be fetched; run the same command again to fetch them\n";
        return 1;
    }
    out << "map pack: " << job.file.string() << " holds the region's " << total << " tiles, zoom "
        << job.minZoom << " to " << job.maxZoom << "\n";
    return 0;
}

}  // namespace halden
