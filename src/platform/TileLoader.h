// Brings the tiles a map view wants into memory: first the offline pack and
// the disk cache, read and decoded on the tile workers; then the network,
// at most kMaxInFlight transfers at a time, in the order the view asks
// (nearest its centre first). A tile the view stops asking for before it
// arrives is cancelled. What arrives is decoded on the workers and kept on
// disk for the server's max-age (a week when it gives none). A tile that
// fails (an error status, a broken picture, no answer within the fetch
// time-out) is asked for again only after a back-off that doubles with each
// failure. Times are the frame loop's clock; ages are wall-clock seconds.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Http.h"
#include "platform/TileDecoder.h"
#include "platform/TileDiskCache.h"
#include "platform/TileKey.h"
#include "platform/TileMemoryCache.h"
#include "platform/TileWorker.h"

namespace halden::platform {

struct TileSource {
    std::string urlTemplate;          // with {z}, {x}, {y}
    std::filesystem::path cacheFile;  // empty: no disk cache
    std::filesystem::path packFile;   // empty: no offline pack
};

class TileLoader {
  public:
    struct Options {
        int maxInFlight = 6;
        std::size_t memoryTiles = 192;
        double fetchTimeout = 20;  // seconds without an answer
        double firstRetry = 2;
        double longestRetry = 300;
        double defaultMaxAge = 7 * 24 * 3600;
        int threads = 2;
        // Seconds since 1970, for the ages of cached tiles.
        std::function<double()> wallClock;
    };

    TileLoader(Http& http, Options options);
    ~TileLoader();
    TileLoader(const TileLoader&) = delete;
    TileLoader& operator=(const TileLoader&) = delete;

    // Forgets every tile of the previous source.
    void SetSource(TileSource source);

    // The tiles in view, most wanted first, at the frame-loop time `now`.
    void Want(const std::vector<TileKey>& tiles, double now);
    // Takes what the workers and the network finished.
    void Poll(double now);

    TileSurface Find(const TileKey& key) { return memory_.Find(key); }
    // Changes whenever a tile arrives.
    unsigned long long Revision() const { return revision_; }
    int InFlight() const { return inFlight_; }
    // Work still pending anywhere (tests and benchmarks wait on it).
    bool Busy() const;
    TileWorker& Worker() { return *worker_; }

    static std::string AddressOf(const std::string& urlTemplate, const TileKey& key);
    // Seconds the answer may be kept: its max-age, else the default.
    double MaxAge(const HttpResponse& response) const;

  private:
    enum class Stage { Disk, Network, Fetching, Decoding };
    struct Pending {
        Stage stage = Stage::Disk;
        Http::Id id = 0;
        double startedAt = 0;
    };
    struct Failure {
        int count = 0;
        double retryAt = 0;
    };
    struct Stores {
        std::unique_ptr<TileDiskCache> cache;
        std::unique_ptr<TileDiskCache> pack;
    };

    void Look(const TileKey& key);
    void Fetch(const TileKey& key, Pending& pending, double now);
    void Arrived(const TileKey& key, HttpResponse response, double now);
    void Decoded(const TileKey& key, unsigned long long generation, TileSurface surface, bool fresh,
                 bool fromNetwork);
    void Fail(const TileKey& key, const std::string& why, double now);
    void Forget(const TileKey& key);
    double WallNow() const;

    Http& http_;
    Options options_;
    TileSource source_;
    std::shared_ptr<Stores> stores_ = std::make_shared<Stores>();
    TileMemoryCache memory_;
    std::unordered_map<TileKey, Pending, TileKeyHash> pending_;
    std::unordered_map<TileKey, Failure, TileKeyHash> failures_;
    std::vector<TileKey> wanted_;
    unsigned long long generation_ = 0;
    unsigned long long revision_ = 0;
    double now_ = 0;
    int inFlight_ = 0;
    // Last, so it stops (dropping what its jobs deliver) before the members
    // those results would use go; a job still running keeps only the stores
    // it holds.
    std::unique_ptr<TileWorker> worker_;
};

}  // namespace halden::platform
