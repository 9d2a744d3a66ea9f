// Rasters of SVG artwork kept in a folder from run to run, so a start draws
// its pictures without parsing and rasterising their vectors again. Each
// file holds one raster, named after a hash of what it was drawn from: the
// SVG file's content (its hash and length), the size in pixels and the
// tint. A file is used only when its header names exactly that key, its
// length is the one the header promises and its pixels match the checksum
// stored with them; anything else (cut short, damaged, left by another
// version) is ignored and written afresh. Files are written whole and
// renamed into place, and the folder is kept under its budget by removing
// the files written longest ago.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/GObjectPtr.h"

namespace halden::engine {

class SpriteDiskCache {
  public:
    static constexpr std::uintmax_t kBudgetBytes = 64u << 20;

    struct Key {
        std::uint64_t contentHash = 0;
        std::uint64_t contentBytes = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        float tint[3] = {1, 1, 1};
    };

    // Trims the folder to `budgetBytes` (it need not exist yet).
    explicit SpriteDiskCache(std::filesystem::path folder,
                             std::uintmax_t budgetBytes = kBudgetBytes);

    // The raster kept for the key, or null.
    CairoSurfacePtr Read(const Key& key) const;
    // Keeps an ARGB32 raster of the key's size; a failure only loses the copy.
    void Write(const Key& key, cairo_surface_t* raster) const;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FileOf(const Key& key) const;

    // A 64-bit hash, the same from run to run (it guards against damage,
    // not against a forger).
    static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = kHashSeed);

  private:
    static constexpr std::uint64_t kHashSeed = 0xcbf29ce484222325ull;

    void Trim(std::uintmax_t budgetBytes) const;

    std::filesystem::path folder_;
};

}  // namespace halden::engine
