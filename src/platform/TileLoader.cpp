// Brings the tiles a map view wants into memory.
#include "platform/TileLoader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace halden::platform {

namespace {

// Moves each wanted tile through the stages held in pending_: Disk, then Network, Fetching and
// Decoding when the disk has no fresh copy. Want starts lookups and requests; Poll must be called
// again and again to drain the worker, collect answers, drop stalled requests and call Want once
// more. File access and decoding run in worker jobs whose results end in Decoded, which fills
// memory_. Failed tiles wait in failures_ before another try, and generation_ marks which source a
// result belongs to.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement is not itself searched. An
    // empty from would not work here; the callers pass fixed placeholders.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string Name(const TileKey& key) {
    return std::to_string(key.z) + "/" + std::to_string(key.x) + "/" + std::to_string(key.y);
}

}  // namespace

TileLoader::TileLoader(Http& http, Options options)
    : http_(http),
      options_(std::move(options)),
      memory_(options_.memoryTiles),
      worker_(std::make_unique<TileWorker>(options_.threads)) {}

TileLoader::~TileLoader() {
    // The jobs refer to this object, so the worker goes first, while the members they use still
    // exist.
    worker_.reset();
    for (const auto& [key, pending] : pending_) {
        if (pending.stage == Stage::Fetching) {
            http_.Cancel(pending.id);
        }
    }
}

void TileLoader::SetSource(TileSource source) {
    for (const auto& [key, pending] : pending_) {
        if (pending.stage == Stage::Fetching) {
            http_.Cancel(pending.id);
        }
    }
    pending_.clear();
    failures_.clear();
    memory_.Clear();
    inFlight_ = 0;
    // Jobs already posted are not called back; they carry the old number, and Decoded drops their
    // results. Otherwise a picture from the old source could appear under the same key.
    ++generation_;
    ++revision_;
    source_ = std::move(source);
    // The old stores close once the jobs still holding them are done.
    stores_ = std::make_shared<Stores>();
    if (!source_.cacheFile.empty()) {
        std::error_code ignored;
        // An error is left to show itself when the cache then fails to open.
        std::filesystem::create_directories(source_.cacheFile.parent_path(), ignored);
        stores_->cache =
            std::make_unique<TileDiskCache>(source_.cacheFile, TileDiskCache::Mode::Cache);
    }
    if (!source_.packFile.empty()) {
        stores_->pack =
            std::make_unique<TileDiskCache>(source_.packFile, TileDiskCache::Mode::ReadOnlyPack);
    }
}

// A template ending in "{z}/{x}/{y}.png" and the tile 8/115/98 give "8/115/98.png". A placeholder
// that is absent changes nothing.
std::string TileLoader::AddressOf(const std::string& urlTemplate, const TileKey& key) {
    std::string url = urlTemplate;
    ReplaceAll(url, "{z}", std::to_string(key.z));
    ReplaceAll(url, "{x}", std::to_string(key.x));
    ReplaceAll(url, "{y}", std::to_string(key.y));
    return url;
}

double TileLoader::MaxAge(const HttpResponse& response) const {
    if (const std::string* control = response.Header("cache-control")) {
        const std::size_t at = control->find("max-age=");
        if (at != std::string::npos) {
            char* end = nullptr;
            // The 8 skips "max-age=", so "public, max-age=600" gives 600. When no number follows,
            // end stays at the start, and that, a negative or an infinite value falls back to the
            // default age.
            const double seconds = std::strtod(control->c_str() + at + 8, &end);
            if (end != control->c_str() + at + 8 && std::isfinite(seconds) && seconds >= 0) {
                return seconds;
            }
        }
    }
    return options_.defaultMaxAge;
}

// Expiry times are kept on disk between runs, so they need calendar time; the now passed to Want
// and Poll serves timeouts and retries.
double TileLoader::WallNow() const {
    if (options_.wallClock) {
        return options_.wallClock();
    }
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool TileLoader::Busy() const {
    return !pending_.empty() || worker_->Busy();
}

// The order of tiles is their priority. Three passes follow: give up requests no longer wanted,
// start lookups for new tiles, then fill the free network places.
void TileLoader::Want(const std::vector<TileKey>& tiles, double now) {
    now_ = now;
    wanted_ = tiles;
    const std::unordered_set<TileKey, TileKeyHash> wanted(tiles.begin(), tiles.end());
    // Tiles that left the view give their place on the network to others.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const bool networkBound =
            it->second.stage == Stage::Network || it->second.stage == Stage::Fetching;
        if (networkBound && !wanted.contains(it->first)) {
            // Only tiles in Fetching are counted in inFlight_, so one still waiting in Network is
            // removed without touching the count. Lookups and decodes are left to finish.
            if (it->second.stage == Stage::Fetching) {
                http_.Cancel(it->second.id);
                --inFlight_;
            }
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const TileKey& key : tiles) {
        if (pending_.contains(key) || memory_.Find(key)) {
            continue;
        }
        const auto failed = failures_.find(key);
        // Until retryAt the tile is neither looked up nor fetched.
        if (failed != failures_.end() && now < failed->second.retryAt) {
            continue;
        }
        Look(key);
    }
    // Walks the wanted list and not pending_, whose order says nothing of priority. With a limit
    // of 4 and 3 in flight, one more starts. Tiles just given to Look are still in Disk and wait
    // for a later call.
    for (const TileKey& key : tiles) {
        if (inFlight_ >= options_.maxInFlight) {
            break;
        }
        const auto it = pending_.find(key);
        if (it != pending_.end() && it->second.stage == Stage::Network) {
            Fetch(key, it->second, now);
        }
    }
}

// The pack, then the disk cache, on a worker.
void TileLoader::Look(const TileKey& key) {
    pending_[key] = Pending{Stage::Disk, 0, now_};
    const double wallNow = WallNow();
    // The job takes its own share of the stores, which keeps them open even if SetSource replaces
    // them meanwhile.
    worker_->Post([this, results = worker_->Results(), key, stores = stores_,
                   generation = generation_, wallNow] {
        std::optional<TileDiskCache::Entry> entry;
        if (stores->pack) {
            entry = stores->pack->Get(key);
        }
        // The pack wins: the cache is asked only when the pack lacks the tile.
        if (!entry && stores->cache) {
            entry = stores->cache->Get(key);
        }
        TileSurface surface = entry ? TileDecoder::Decode(entry->data) : nullptr;
        // An expired picture is still delivered, just not as fresh, so it can be drawn while a new
        // one is fetched. Bytes that do not decode count as nothing found.
        const bool fresh = surface && entry->expires > wallNow;
        results.Deliver([this, key, generation, surface = std::move(surface), fresh] {
            Decoded(key, generation, surface, fresh, false);
        });
    });
}

void TileLoader::Fetch(const TileKey& key, Pending& pending, double now) {
    if (source_.urlTemplate.empty()) {
        // Forget erases the entry that pending refers to, so nothing may use it afterwards.
        // Without an address the disk stores are the only source.
        Forget(key);
        return;
    }
    HttpRequest request;
    request.url = AddressOf(source_.urlTemplate, key);
    request.deadlineSeconds = options_.fetchTimeout;
    pending.stage = Stage::Fetching;
    pending.id = http_.Send(std::move(request));
    pending.startedAt = now;
    ++inFlight_;
}

void TileLoader::Poll(double now) {
    now_ = now;
    // Draining first lets tiles that have just missed on disk be fetched by the Want at the end of
    // this same call.
    worker_->Drain();
    // Finished and stalled tiles are collected first because Fail erases from pending_, which must
    // not happen while the loop walks it.
    std::vector<std::pair<TileKey, Http::Id>> done;
    std::vector<TileKey> stalled;
    for (const auto& [key, pending] : pending_) {
        if (pending.stage != Stage::Fetching) {
            continue;
        }
        // Checked before the timeout, so an answer that came late is still used.
        if (http_.IsDone(pending.id)) {
            done.emplace_back(key, pending.id);
        } else if (now - pending.startedAt > options_.fetchTimeout) {
            stalled.push_back(key);
        }
    }
    for (const auto& [key, id] : done) {
        // The network place is free as soon as the answer is in; decoding does not hold it.
        --inFlight_;
        Arrived(key, http_.Take(id), now);
    }
    for (const TileKey& key : stalled) {
        http_.Cancel(pending_[key].id);
        --inFlight_;
        Fail(key, "no answer", now);
    }
    // Free places on the network go to the most wanted tiles.
    Want(wanted_, now);
}

void TileLoader::Arrived(const TileKey& key, HttpResponse response, double now) {
    // Only status 200 counts as a tile; a 404 without an error text is reported as "HTTP 404".
    if (response.result != HttpResponse::Result::Success || response.status != 200) {
        Fail(key,
             response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error,
             now);
        return;
    }
    pending_[key].stage = Stage::Decoding;
    // The age runs from arrival: at time 1000 with a maximum age of 600 the tile expires at 1600.
    const double expires = WallNow() + MaxAge(response);
    worker_->Post([this, results = worker_->Results(), key, stores = stores_,
                   generation = generation_, expires, body = std::move(response.body)] {
        TileSurface surface = TileDecoder::Decode(body);
        // Bytes are stored only once they have decoded, so an error page sent with status 200 does
        // not enter the cache.
        if (surface && stores->cache) {
            stores->cache->Put(key, body, expires);
        }
        results.Deliver([this, key, generation, surface = std::move(surface)] {
            Decoded(key, generation, surface, true, true);
        });
    });
}

void TileLoader::Decoded(const TileKey& key, unsigned long long generation, TileSurface surface,
                         bool fresh, bool fromNetwork) {
    if (generation != generation_) {
        return;
    }
    // Even a stale picture goes into memory; its pending entry then moves on to Network, and the
    // fetched tile replaces it.
    if (surface) {
        memory_.Put(key, surface);
        ++revision_;
    }
    const auto it = pending_.find(key);
    if (it == pending_.end()) {
        return;
    }
    if (surface && fresh) {
        failures_.erase(key);
        pending_.erase(it);
    } else if (fromNetwork) {
        Fail(key, "not a picture", now_);
    } else {
        it->second.stage = Stage::Network;  // not on disk, or stale there
    }
}

void TileLoader::Fail(const TileKey& key, const std::string& why, double now) {
    Failure& failure = failures_[key];
    ++failure.count;
    // The wait doubles from firstRetry up to longestRetry: with 2 and 60 it runs 2, 4, 8, 16, 32,
    // 60. The count is raised first, so the first exponent is 0; a fresh picture or a new source
    // clears it.
    const double wait =
        std::min(options_.longestRetry, options_.firstRetry * std::exp2(failure.count - 1));
    failure.retryAt = now + wait;
    engine::Log::Warning("Map: tile " + Name(key) + " could not be loaded (" + why +
                         "); trying again in " + std::to_string(static_cast<int>(wait)) + " s");
    // With the entry gone, Want can take the tile up again after retryAt, starting from the disk.
    pending_.erase(key);
}

// Unlike Fail this records no failure, so the tile has no wait before its next lookup.
void TileLoader::Forget(const TileKey& key) {
    pending_.erase(key);
}

}  // namespace halden::platform
