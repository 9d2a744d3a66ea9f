// Raster tiles on disk in the MBTiles schema.
#include "platform/TileDiskCache.h"

#include <system_error>

#include "engine/Log.h"

namespace halden::platform {

namespace {

// Keeps tiles in an SQLite file through prepared statements that live from Open to Close. The
// constructor opens and checks the file; Get and Put then lock the mutex and use the connection,
// and a null db_ means there is no store, so Get finds nothing and Put does nothing. When SQLite
// reports damage to a cache, Rebuild moves the file away and opens a new one under the same lock.
// A pack shares the reading path but is neither written nor rebuilt.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS metadata (name TEXT, value TEXT);"
    "CREATE TABLE IF NOT EXISTS tiles (zoom_level INTEGER, tile_column INTEGER,"
    " tile_row INTEGER, tile_data BLOB);"
    "CREATE UNIQUE INDEX IF NOT EXISTS tile_index ON tiles (zoom_level, tile_column, tile_row);"
    "CREATE TABLE IF NOT EXISTS tile_expiry (zoom_level INTEGER, tile_column INTEGER,"
    " tile_row INTEGER, expires REAL, PRIMARY KEY (zoom_level, tile_column, tile_row));";

// The left join keeps a tile that has no expiry row; its expires column is then NULL, which Get
// treats as stale.
constexpr const char* kSelectCache =
    "SELECT t.tile_data, e.expires FROM tiles t LEFT JOIN tile_expiry e ON"
    " e.zoom_level = t.zoom_level AND e.tile_column = t.tile_column AND e.tile_row = t.tile_row"
    " WHERE t.zoom_level = ?1 AND t.tile_column = ?2 AND t.tile_row = ?3";
// The constant NULL gives this query the same two columns as the cache's, so Get reads both alike
// and a pack needs no tile_expiry table.
constexpr const char* kSelectPack =
    "SELECT tile_data, NULL FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND"
    " tile_row = ?3";

// MBTiles counts rows from the south.
int TmsRow(const TileKey& key) {
    // At zoom 3 there are 8 rows, so row 2 from the north is stored as 8 - 1 - 2 = 5. The shift
    // needs a zoom within the range TileKey::IsValid accepts.
    return (1 << key.z) - 1 - key.y;
}

// Parameters 1 to 3 mean the same in all the statements; the inserts leave 4 to their caller.
void Bind(sqlite3_stmt* statement, const TileKey& key) {
    sqlite3_bind_int(statement, 1, key.z);
    sqlite3_bind_int(statement, 2, key.x);
    sqlite3_bind_int(statement, 3, TmsRow(key));
}

// Returns the step's own code, SQLITE_DONE for a stored row. The reset makes the statement usable
// again, and clearing the bindings lets go of the copied picture.
int Finish(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

}  // namespace

TileDiskCache::TileDiskCache(std::filesystem::path file, Mode mode)
    : file_(std::move(file)), mode_(mode) {
    std::lock_guard lock(mutex_);
    const int code = Open();
    // A pack that fails to open ends here too: it stays closed, without a warning, and its file is
    // not touched.
    if (code == SQLITE_OK || mode_ != Mode::Cache) {
        return;
    }
    // A full disk or a refused permission leaves the file as it is: the
    // tiles it holds may be read again once the disk has room.
    if (Damaged(code)) {
        Rebuild("cannot be read");
    } else {
        engine::Log::Warning("Map: the tile cache " + file_.string() + " cannot be opened (" +
                             sqlite3_errstr(code) +
                             "); the map runs on the network and memory alone");
    }
}

TileDiskCache::~TileDiskCache() {
    Close();
}

bool TileDiskCache::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

int TileDiskCache::Open() {
    const int flags =
        mode_ == Mode::Cache ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // SQLite's own connection mutex is switched off because mutex_ already lets one thread in at a
    // time.
    int code = sqlite3_open_v2(file_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        // Waits up to 200 ms for a lock held by another connection before giving up with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db_, 200);
        // The check comes before the journal mode and the schema, so a file that fails it is not
        // written to first.
        code = Check();
    }
    if (code == SQLITE_OK && mode_ == Mode::Cache) {
        // Write-ahead logging: a commit appends to the log without waiting
        // for the disk, so storing a tile never holds up the reads of the
        // others, and a killed app still leaves the last commits readable.
        code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr,
                            nullptr, nullptr);
        if (code == SQLITE_OK) {
            code = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        }
    }
    if (code == SQLITE_OK) {
        code = Prepare();
    }
    if (code != SQLITE_OK) {
        // sqlite3_open_v2 may leave a handle even when it fails, so it is closed here; db_ is
        // thereby non-null only when every step succeeded.
        Close();
    }
    return code;
}

// quick_check reads every page: a torn or foreign file shows here, not in
// the middle of drawing.
int TileDiskCache::Check() {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(check);
        if (code == SQLITE_ROW) {
            // Any other answer lists the damage it found.
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            // A verdict other than "ok" is turned into SQLITE_CORRUPT so that Damaged recognises
            // it. If the step itself fails, as on a file that is no database, its error code is
            // returned unchanged.
            code = verdict && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    sqlite3_finalize(check);
    return code;
}

int TileDiskCache::Prepare() {
    // A pack has only its select; the insert statements stay null, which is why Put must turn a
    // pack away.
    if (mode_ == Mode::ReadOnlyPack) {
        return sqlite3_prepare_v2(db_, kSelectPack, -1, &select_, nullptr);
    }
    int code = sqlite3_prepare_v2(db_, kSelectCache, -1, &select_, nullptr);
    if (code == SQLITE_OK) {
        // REPLACE relies on the unique tile_index: without it, storing a tile again would add a
        // second row instead of overwriting the first.
        code = sqlite3_prepare_v2(db_,
                                  "INSERT OR REPLACE INTO tiles (zoom_level, tile_column, tile_row,"
                                  " tile_data) VALUES (?1, ?2, ?3, ?4)",
                                  -1, &insertTile_, nullptr);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_prepare_v2(db_,
                                  "INSERT OR REPLACE INTO tile_expiry (zoom_level, tile_column,"
                                  " tile_row, expires) VALUES (?1, ?2, ?3, ?4)",
                                  -1, &insertExpiry_, nullptr);
    }
    return code;
}

// Statements go before their connection. Finalizing or closing a null pointer does nothing, so
// this may run on a half-opened or already closed store.
void TileDiskCache::Close() {
    for (sqlite3_stmt** statement : {&select_, &insertTile_, &insertExpiry_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Expects the caller to hold mutex_, which is not recursive, so it must not lock again.
void TileDiskCache::Rebuild(const char* why) {
    Close();
    engine::Log::Warning("Map: the tile cache " + file_.filename().string() + " " + why +
                         "; it is set aside and started afresh");
    std::error_code ignored;
    // "tiles.db" becomes "tiles.db.corrupt", replacing one left from an earlier time. If the
    // rename fails, the Open below meets the old file again.
    std::filesystem::rename(file_, file_.string() + ".corrupt", ignored);
    // These side files belong to the old database; a leftover log could otherwise be taken for the
    // new file's.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::remove(file_.string() + suffix, ignored);
    }
    // A failure here only warns and does not rebuild again, so there is no endless loop; the store
    // stays closed.
    if (Open() != SQLITE_OK) {
        engine::Log::Warning("Map: no tile cache can be written at " + file_.string());
    }
}

bool TileDiskCache::Damaged(int code) const {
    // Extended codes keep the primary code in their low byte: 267, a kind of corruption, gives 267
    // & 255 = 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return mode_ == Mode::Cache && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

std::optional<TileDiskCache::Entry> TileDiskCache::Get(const TileKey& key) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        return std::nullopt;
    }
    Bind(select_, key);
    const int code = sqlite3_step(select_);
    std::optional<Entry> entry;
    if (code == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        entry.emplace();
        // The column's memory is valid only until the statement is reset, so the bytes are copied
        // first. An empty blob comes back as a null pointer with length 0.
        entry->data.assign(data ? data : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
        // A pack's NULL leaves the entry's default of infinity in place.
        if (sqlite3_column_type(select_, 1) != SQLITE_NULL) {
            entry->expires = sqlite3_column_double(select_, 1);
        } else if (mode_ == Mode::Cache) {
            entry->expires = 0;  // a tile without a known age is stale
        }
    }
    // Without the reset the select would keep its read transaction open, and its parameters could
    // not be bound anew.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (Damaged(code)) {
        Rebuild("is damaged");
        return std::nullopt;
    }
    return entry;
}

void TileDiskCache::Put(const TileKey& key, std::string_view data, double expires) {
    std::lock_guard lock(mutex_);
    if (!db_ || mode_ != Mode::Cache) {
        return;
    }
    // The picture and its age go in together or not at all.
    int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // If the write lock is not obtained in time, both inserts are skipped and the tile is simply
    // not stored.
    if (code == SQLITE_OK) {
        Bind(insertTile_, key);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_blob(insertTile_, 4, data.data(), static_cast<int>(data.size()),
                          SQLITE_TRANSIENT);
        code = Finish(insertTile_);
    }
    if (code == SQLITE_DONE) {
        Bind(insertExpiry_, key);
        sqlite3_bind_double(insertExpiry_, 4, expires);
        code = Finish(insertExpiry_);
    }
    if (code == SQLITE_DONE) {
        code = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    } else {
        // The rollback's result is dropped so that code still holds the first error for Damaged to
        // judge.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (Damaged(code)) {
        Rebuild("is damaged");
    }
}

}  // namespace halden::platform
