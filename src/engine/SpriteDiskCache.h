// Rasters of SVG artwork kept in a folder from run to run, so a start draws
// its pictures without parsing and rasterising their vectors again. Each
// file holds one raster, named after a hash of what it was drawn from: the
// SVG file's content (its hash and length), the size in pixels and the
// tint. A file is used only when its header names exactly that key, its
// length is the one the header promises and its pixels match the checksum
// stored with them; anything else (cut short, damaged, left by another
// version) is ignored and written afresh. Files are written on a thread of
// the cache's own, whole and renamed into place, so a frame never waits for
// the disk; the folder is kept under its budget by removing the files
// written longest ago, on the same thread: once at the start, and again
// when what it wrote since may have taken the folder over.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/GObjectPtr.h"

namespace halden::engine {

class SpriteDiskCache {
  public:
    static constexpr std::uintmax_t kBudgetBytes = 64u << 20;
    // Larger rasters (a page zoomed far in) are not kept: each would take a
    // large share of the budget for a picture seldom drawn at that size.
    static constexpr std::int64_t kLargestPixels = 1 << 22;
    // Rasters waiting to be written past this many bytes are not kept.
    static constexpr std::uintmax_t kMostPendingBytes = 32u << 20;

    struct Key {
        std::uint64_t contentHash = 0;
        std::uint64_t contentBytes = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        float tint[3] = {1, 1, 1};
    };

    // Trims the folder to `budgetBytes` (it need not exist yet) on the
    // cache's thread, and again once the rasters written since have taken
    // it over the budget.
    explicit SpriteDiskCache(std::filesystem::path folder,
                             std::uintmax_t budgetBytes = kBudgetBytes);
    // Writes what is still waiting first.
    ~SpriteDiskCache();
    SpriteDiskCache(const SpriteDiskCache&) = delete;
    SpriteDiskCache& operator=(const SpriteDiskCache&) = delete;

    // The raster kept for the key, or null.
    CairoSurfacePtr Read(const Key& key) const;
    // Keeps an ARGB32 raster of the key's size, written later on the cache's
    // thread (the raster must not change meanwhile; it is held by a
    // reference); a failure only loses the copy.
    void Keep(const Key& key, cairo_surface_t* raster);
    // Returns once every raster kept so far is written, and the folder
    // trimmed.
    void Flush();

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FileOf(const Key& key) const;

    // The bytes of an image surface's pixels.
    static std::uintmax_t BytesOf(cairo_surface_t* raster);
    // A 64-bit hash, the same from run to run (it guards against damage,
    // not against a forger).
    static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = kHashSeed);

  private:
    static constexpr std::uint64_t kHashSeed = 0xcbf29ce484222325ull;

    // The bytes of rasters left in the folder.
    std::uintmax_t Trim() const;
    // False when the file could not be written whole.
    bool Write(const Key& key, cairo_surface_t* raster) const;
    void WriteWaiting();

    std::filesystem::path folder_;
    std::uintmax_t budgetBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<Key, CairoSurfacePtr>> waiting_;
    std::uintmax_t pendingBytes_ = 0;
    // What the folder holds, as far as this cache knows: the rasters of
    // other runs sharing it are counted at its next start.
    std::uintmax_t folderBytes_ = 0;
    bool writing_ = true;  // from the start, while the folder is trimmed
    bool stopping_ = false;
    std::thread writer_;  // last: it starts once the rest is made
};

}  // namespace halden::engine
