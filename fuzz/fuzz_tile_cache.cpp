// Fuzz target of the tile cache's reading of what a damaged or foreign cache
// file holds. The input is a list of records, one a line:
//   T zoom column row TYPE length\n<length bytes>   a `tiles` row
//   E zoom column row TYPE value                    a `tile_expiry` row
//   M name value                                    a `metadata` row
//   P                                               read as an offline pack
//   F                                               read as a one-file pack
//   X offset length\n<length bytes>                 overwrite the one-file pack
//   C size                                          cut the one-file pack
// where TYPE is the SQLite type the value is stored as: r(eal), i(nteger),
// t(ext), b(lob) or n(ull), and rows are counted from the south as in the
// file. The rows replace those of a cache file that the cache (and the same
// file as an offline pack) keeps open across runs, as another program
// writing into the file would. With F they go instead into a pack of the
// one-file form `halden map pack` leaves (a rollback journal, no "-wal"
// beside it), kept open across runs as well; X and C damage a copy of it
// (cut short or overwritten on its way), which a pack opened afresh reads. The cache (or the pack)
// reads every key the records name and decodes the first tile it finds. A cache always ends up
// open; a cache tile's expiry is a time a clock can be compared with (not NaN) and a pack tile's
// never comes; reading a one-file pack leaves its bytes as they were; a decoded tile is within the
// decoder's size; and the cache still stores and gives back a tile after the reads.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "platform/TileDecoder.h"
#include "platform/TileDiskCache.h"

using halden::platform::TileDecoder;
using halden::platform::TileDiskCache;
using halden::platform::TileKey;

namespace {

namespace fs = std::filesystem;

struct Value {
    char type = 'n';
    std::string text;
};

struct Row {
    char table = 0;  // 'T', 'E' or 'M'
    long long zoom = 0, column = 0, row = 0;
    Value value;
    std::string name;  // of a metadata row
};

// Bytes written over the one-file pack at `offset`, or the pack cut to
// `offset` bytes.
struct Damage {
    long long offset = 0;
    bool cut = false;
    std::string bytes;
};

struct Records {
    std::vector<Row> rows;
    bool asPack = false;
    bool oneFile = false;
    std::vector<Damage> damage;
};

// A cursor over the input that never reads past its end.
class Input {
  public:
    explicit Input(std::string_view bytes) : rest_(bytes) {}
    bool Empty() const { return rest_.empty(); }
    std::string_view Line() {
        const size_t end = std::min(rest_.find('\n'), rest_.size());
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(std::min(end + 1, rest_.size()));
        return line;
    }
    std::string_view Bytes(size_t count) {
        const std::string_view bytes = rest_.substr(0, count);
        rest_.remove_prefix(bytes.size());
        if (!rest_.empty() && rest_.front() == '\n') {
            rest_.remove_prefix(1);
        }
        return bytes;
    }

  private:
    std::string_view rest_;
};

// The next space-separated word of `line`, taken off it.
std::string_view Word(std::string_view& line) {
    const size_t end = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
    return word;
}

long long Number(std::string_view word) {
    return std::strtoll(std::string(word).c_str(), nullptr, 10);
}

Records Parse(std::string_view bytes) {
    Records records;
    Input input(bytes);
    while (!input.Empty()) {
        std::string_view line = input.Line();
        Row row;
        const std::string_view kind = Word(line);
        if (kind == "P" || kind == "F") {
            (kind == "P" ? records.asPack : records.oneFile) = true;
            continue;
        }
        if (kind == "X" || kind == "C") {
            Damage damage{Number(Word(line)), kind == "C"};
            if (!damage.cut) {
                damage.bytes = std::string(input.Bytes(static_cast<size_t>(Number(line))));
            }
            records.damage.push_back(std::move(damage));
            continue;
        }
        if (kind == "M") {
            row.table = 'M';
            row.name = std::string(Word(line));
            row.value = {'t', std::string(line)};
            records.rows.push_back(std::move(row));
            continue;
        }
        if (kind != "T" && kind != "E") {
            continue;
        }
        row.table = kind[0];
        row.zoom = Number(Word(line));
        row.column = Number(Word(line));
        row.row = Number(Word(line));
        const std::string_view type = Word(line);
        row.value.type = type.empty() ? 'n' : type[0];
        row.value.text = row.table == 'T'
                             ? std::string(input.Bytes(static_cast<size_t>(Number(line))))
                             : std::string(line);
        records.rows.push_back(std::move(row));
    }
    return records;
}

void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
    switch (value.type) {
        case 'r':
            sqlite3_bind_double(statement, index, std::strtod(value.text.c_str(), nullptr));
            break;
        case 'i':
            sqlite3_bind_int64(statement, index, std::strtoll(value.text.c_str(), nullptr, 10));
            break;
        case 't':
            sqlite3_bind_text(statement, index, value.text.data(),
                              static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
            break;
        case 'b':
            sqlite3_bind_blob(statement, index, value.text.data(),
                              static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(statement, index);
            break;
    }
}

const char* InsertOf(char table) {
    switch (table) {
        case 'T':
            return "INSERT OR REPLACE INTO tiles (zoom_level, tile_column, tile_row, tile_data)"
                   " VALUES (?1, ?2, ?3, ?4)";
        case 'E':
            return "INSERT OR REPLACE INTO tile_expiry (zoom_level, tile_column, tile_row,"
                   " expires) VALUES (?1, ?2, ?3, ?4)";
        default:
            return "INSERT INTO metadata (name, value) VALUES (?5, ?4)";
    }
}

size_t Slot(char table) {
    return table == 'T' ? 0 : table == 'E' ? 1 : 2;
}

void Exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

using Inserts = std::array<sqlite3_stmt*, 3>;

Inserts Prepared(sqlite3* db) {
    Inserts inserts{};
    for (const char table : {'T', 'E', 'M'}) {
        sqlite3_prepare_v2(db, InsertOf(table), -1, &inserts[Slot(table)], nullptr);
    }
    return inserts;
}

void Finalize(Inserts& inserts) {
    for (sqlite3_stmt*& insert : inserts) {
        sqlite3_finalize(std::exchange(insert, nullptr));
    }
}

void Insert(sqlite3_stmt* insert, const Row& row) {
    sqlite3_bind_int64(insert, 1, row.zoom);
    sqlite3_bind_int64(insert, 2, row.column);
    sqlite3_bind_int64(insert, 3, row.row);
    BindValue(insert, 4, row.value);
    sqlite3_bind_text(insert, 5, row.name.data(), static_cast<int>(row.name.size()),
                      SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
}

// The keys the rows name, in the map's own scheme, and one more.
std::vector<TileKey> KeysOf(const std::vector<Row>& rows) {
    std::vector<TileKey> keys{{0, 0, 0}};
    for (const Row& row : rows) {
        if (row.table == 'M' || row.zoom < 0 || row.zoom > 30 || row.row < 0 ||
            row.row >= (1LL << row.zoom) || row.column < 0 || row.column >= (1LL << row.zoom)) {
            continue;
        }
        const auto zoom = static_cast<int>(row.zoom);
        keys.push_back(
            {zoom, static_cast<int>(row.column), static_cast<int>((1LL << zoom) - 1 - row.row)});
    }
    return keys;
}

// The first tile a run finds is decoded, unless the run before decoded the
// same bytes: decoding costs more than the rest of a run, gives the same
// answer for the same bytes, and has a target of its own.
void Decode(const TileDiskCache::Entry& entry, bool& decoded) {
    static std::string last;
    if (std::exchange(decoded, true) || entry.data == last) {
        return;
    }
    last = entry.data;
    const auto surface = TileDecoder::Decode(entry.data);
    if (surface && (cairo_image_surface_get_width(surface.get()) > TileDecoder::kMaxSide ||
                    cairo_image_surface_get_height(surface.get()) > TileDecoder::kMaxSide)) {
        std::abort();
    }
}

void ReadAsCache(TileDiskCache& cache, const std::vector<TileKey>& keys) {
    if (!cache.IsOpen()) {
        std::abort();
    }
    bool decoded = false;
    for (const TileKey& key : keys) {
        if (const auto entry = cache.Get(key)) {
            if (std::isnan(entry->expires)) {
                std::abort();
            }
            Decode(*entry, decoded);
        }
    }
    const std::string stored = "stored after the reads";
    cache.Put(keys.back(), stored, 5);
    const auto back = cache.Get(keys.back());
    if (!back || back->data != stored || back->expires != 5) {
        std::abort();
    }
}

void ReadAsPack(TileDiskCache& pack, const std::vector<TileKey>& keys) {
    bool decoded = false;
    for (const TileKey& key : keys) {
        if (const auto entry = pack.Get(key)) {
            if (entry->expires != std::numeric_limits<double>::infinity()) {
                std::abort();
            }
            Decode(*entry, decoded);
        }
    }
}

std::string BytesOf(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        return {};
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream(file, std::ios::binary)
        .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Damage past this offset only grows the file with zeros.
constexpr long long kFurthestDamage = 1 << 20;

void Apply(const fs::path& file, const Damage& damage) {
    const auto offset =
        static_cast<std::streamoff>(std::clamp(damage.offset, 0LL, kFurthestDamage));
    if (damage.cut) {
        std::error_code ignored;
        fs::resize_file(file,
                        std::min<std::uintmax_t>(fs::file_size(file, ignored),
                                                 static_cast<std::uintmax_t>(offset)),
                        ignored);
        return;
    }
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out << damage.bytes;
}

// The rows replace every row of the file `db` writes to.
void Replace(sqlite3* db, Inserts& inserts, const std::vector<Row>& rows) {
    Exec(db, "BEGIN; DELETE FROM tiles; DELETE FROM tile_expiry; DELETE FROM metadata");
    for (const Row& row : rows) {
        Insert(inserts[Slot(row.table)], row);
    }
    Exec(db, "COMMIT");
}

// The one-file pack, made the way `halden map pack` makes one (a cache file
// turned to a rollback journal), with a connection of its own writing the
// rows and a pack reading them, both kept across runs. A damaged copy is
// read by a pack opened on it, as the app opens one, and the file is then
// put back as it was.
class OneFilePack {
  public:
    explicit OneFilePack(fs::path file) : file_(std::move(file)) {
        TileDiskCache{file_, TileDiskCache::Mode::Cache};
        sqlite3_open_v2(file_.c_str(), &writer_, SQLITE_OPEN_READWRITE, nullptr);
        // A rollback journal, as `halden map pack` leaves the file; the
        // writer's own journal then stays in memory, so none is made and
        // deleted beside the pack at every run.
        Exec(writer_, "PRAGMA journal_mode = DELETE");
        Exec(writer_, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");
        inserts_ = Prepared(writer_);
        pack_ = std::make_unique<TileDiskCache>(file_, TileDiskCache::Mode::ReadOnlyPack);
    }
    ~OneFilePack() {
        pack_.reset();
        Finalize(inserts_);
        sqlite3_close_v2(writer_);
    }
    OneFilePack(const OneFilePack&) = delete;
    OneFilePack& operator=(const OneFilePack&) = delete;

    void Read(const Records& records, const std::vector<TileKey>& keys) {
        Replace(writer_, inserts_, records.rows);
        if (records.damage.empty()) {
            ReadUnchanged(*pack_, keys);
            return;
        }
        const std::string whole = BytesOf(file_);
        for (const Damage& damage : records.damage) {
            Apply(file_, damage);
        }
        {
            TileDiskCache damaged(file_, TileDiskCache::Mode::ReadOnlyPack);
            ReadUnchanged(damaged, keys);
        }
        WriteBytes(file_, whole);
        // A header damaged into another journal mode may leave its files.
        std::error_code ignored;
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            fs::remove(file_.string() + suffix, ignored);
        }
    }

  private:
    // Reading a pack never writes to it.
    void ReadUnchanged(TileDiskCache& pack, const std::vector<TileKey>& keys) const {
        const std::string before = BytesOf(file_);
        ReadAsPack(pack, keys);
        if (BytesOf(file_) != before) {
            std::abort();
        }
    }

    fs::path file_;
    sqlite3* writer_ = nullptr;
    Inserts inserts_{};
    std::unique_ptr<TileDiskCache> pack_;
};

// A cache file in a scratch folder, the cache and the pack reading it, and
// another program's connection writing into it; beside it the one-file pack.
class Store {
  public:
    Store() : folder_(halden::fuzz::ScratchFolder("fuzz_tile_cache")) { Open(); }

    void Read(const Records& records) {
        const std::vector<TileKey> keys = KeysOf(records.rows);
        if (records.oneFile) {
            oneFile_->Read(records, keys);
            return;
        }
        Replace(writer_, inserts_, records.rows);
        records.asPack ? ReadAsPack(*pack_, keys) : ReadAsCache(*cache_, keys);
        // A cache that found its file damaged set it aside and made another.
        if (!fs::exists(file_)) {
            Close();
            Open();
        }
    }

  private:
    void Open() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        cache_ = std::make_unique<TileDiskCache>(file_, TileDiskCache::Mode::Cache);
        sqlite3_open_v2(file_.c_str(), &writer_, SQLITE_OPEN_READWRITE, nullptr);
        Exec(writer_, "PRAGMA synchronous = OFF");
        inserts_ = Prepared(writer_);
        pack_ = std::make_unique<TileDiskCache>(file_, TileDiskCache::Mode::ReadOnlyPack);
        oneFile_ = std::make_unique<OneFilePack>(folder_ / "pack.mbtiles");
    }

    void Close() {
        oneFile_.reset();
        pack_.reset();
        Finalize(inserts_);
        sqlite3_close_v2(writer_);
        writer_ = nullptr;
        cache_.reset();
    }

    fs::path folder_;
    fs::path file_ = folder_ / "tiles.mbtiles";
    Inserts inserts_{};
    std::unique_ptr<TileDiskCache> cache_;
    std::unique_ptr<TileDiskCache> pack_;
    std::unique_ptr<OneFilePack> oneFile_;
    sqlite3* writer_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Store& store = *new Store();
    store.Read(Parse(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
