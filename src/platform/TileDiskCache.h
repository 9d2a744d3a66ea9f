// Raster tiles kept on disk in an SQLite file of the MBTiles schema (table
// `tiles`, rows counted from the south), with the time each tile stops being
// fresh in a table of its own. SQLite's transactions mean a killed app leaves
// a usable file; a file that is not a usable database (corrupt, truncated,
// something else) is moved aside as "<name>.corrupt" and started afresh. A
// cache that cannot be opened for another reason (a full disk, a refused
// permission) is left as it is, and the map runs without it. An
// offline pack is the same schema opened read-only, its tiles never stale.
// One mutex guards the connection, so the tile workers may share it.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TileKey.h"

namespace halden::platform {

class TileDiskCache {
  public:
    enum class Mode { Cache, ReadOnlyPack };

    struct Entry {
        std::string data;
        // Seconds since 1970; infinity for a pack's tiles.
        double expires = std::numeric_limits<double>::infinity();
    };

    TileDiskCache(std::filesystem::path file, Mode mode);
    ~TileDiskCache();
    TileDiskCache(const TileDiskCache&) = delete;
    TileDiskCache& operator=(const TileDiskCache&) = delete;

    bool IsOpen() const;
    std::optional<Entry> Get(const TileKey& key);
    void Put(const TileKey& key, std::string_view data, double expires);

  private:
    // SQLITE_OK, or SQLite's reason why the file cannot serve.
    int Open();
    int Check();
    int Prepare();
    void Close();
    // Moves a damaged cache aside and opens a new one.
    void Rebuild(const char* why);
    bool Damaged(int code) const;

    std::filesystem::path file_;
    Mode mode_;
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* insertTile_ = nullptr;
    sqlite3_stmt* insertExpiry_ = nullptr;
};

}  // namespace halden::platform
