// Decoded tiles kept in memory, at most a fixed number: the one used longest
// ago leaves first.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "platform/TileDecoder.h"
#include "platform/TileKey.h"

namespace halden::platform {

class TileMemoryCache {
  public:
    explicit TileMemoryCache(std::size_t capacity) : capacity_(capacity) {}

    // Null when absent; a hit counts as a use.
    TileSurface Find(const TileKey& key);
    void Put(const TileKey& key, TileSurface surface);
    void Clear();
    std::size_t Size() const { return entries_.size(); }

  private:
    using Order = std::list<TileKey>;
    struct Entry {
        TileSurface surface;
        Order::iterator use;
    };

    std::size_t capacity_;
    Order uses_;  // most recent first
    std::unordered_map<TileKey, Entry, TileKeyHash> entries_;
};

}  // namespace halden::platform
