// Decoded tiles kept in memory.
#include "platform/TileMemoryCache.h"

#include <utility>

namespace halden::platform {

// Pairs a hash map with a recency list: each entry holds an iterator to its key's list node, and
// splice moves that node to the front without invalidating the iterator.
TileSurface TileMemoryCache::Find(const TileKey& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return it->second.surface;
}

void TileMemoryCache::Put(const TileKey& key, TileSurface surface) {
    if (const auto it = entries_.find(key); it != entries_.end()) {
        it->second.surface = std::move(surface);
        uses_.splice(uses_.begin(), uses_, it->second.use);
        return;
    }
    uses_.push_front(key);
    entries_.emplace(key, Entry{std::move(surface), uses_.begin()});
    // With capacity 2 and b, a in use order, putting c gives c, b, a and drops a.
    while (entries_.size() > capacity_) {
        entries_.erase(uses_.back());
        uses_.pop_back();
    }
}

void TileMemoryCache::Clear() {
    entries_.clear();
    uses_.clear();
}

}  // namespace halden::platform
