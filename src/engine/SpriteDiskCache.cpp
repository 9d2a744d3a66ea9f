// The folder of rasters kept from run to run: file layout, checks, budget.
#include "engine/SpriteDiskCache.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <vector>

namespace halden::engine {

namespace {

// SameKey compares the magic and kVersion along with the key, so raising kVersion makes Read
// refuse the files already in the folder. FileOf leaves the version out of the name, so such a
// file is replaced in place when its key is written again.
constexpr char kMagic[8] = {'H', 'S', 'P', 'R', 'A', 'S', 'T', '1'};
constexpr std::uint32_t kVersion = 1;
constexpr const char* kExtension = ".raster";

// What precedes the pixels; the key is repeated so a file left under the
// name of another key (a hash collision, a copied file) is refused.
struct Header {
    char magic[8];
    std::uint64_t contentHash;
    std::uint64_t contentBytes;
    std::uint64_t pixelHash;
    std::int32_t width;
    std::int32_t height;
    std::int32_t stride;
    std::uint32_t version;
    float tint[3];
    std::uint32_t reserved;
};
// The header is written and read as raw bytes, so it must hold no padding: 8 + 3×8 + 4×4 + 12 + 4
// = 64. Changing a field changes the layout on disk and calls for a new kVersion.
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) == 64);

Header HeaderOf(const SpriteDiskCache::Key& key, int stride, std::uint64_t pixelHash) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.contentHash = key.contentHash;
    header.contentBytes = key.contentBytes;
    header.pixelHash = pixelHash;
    header.width = key.width;
    header.height = key.height;
    header.stride = stride;
    header.version = kVersion;
    std::copy(std::begin(key.tint), std::end(key.tint), header.tint);
    return header;
}

// Leaves out pixelHash, which is unknown until the pixels have been read; Read can therefore build
// its expected header with 0 there.
bool SameKey(const Header& a, const Header& b) {
    return std::memcmp(a.magic, b.magic, sizeof a.magic) == 0 && a.version == b.version &&
           a.contentHash == b.contentHash && a.contentBytes == b.contentBytes &&
           a.width == b.width && a.height == b.height && a.stride == b.stride &&
           std::equal(std::begin(a.tint), std::end(a.tint), std::begin(b.tint));
}

// Covers whole rows, stride included, which are the same bytes that Write stores.
std::uint64_t PixelHash(cairo_surface_t* raster) {
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(raster));
    return SpriteDiskCache::Hash(std::string_view(data, SpriteDiskCache::BytesOf(raster)));
}

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)), budgetBytes_(budgetBytes) {
    writer_ = std::thread([this] { WriteWaiting(); });
}

SpriteDiskCache::~SpriteDiskCache() {
    {
        // Set under the mutex, so the writer cannot test its wait condition, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

std::uintmax_t SpriteDiskCache::BytesOf(cairo_surface_t* raster) {
    return static_cast<std::uintmax_t>(cairo_image_surface_get_stride(raster)) *
           static_cast<std::uintmax_t>(cairo_image_surface_get_height(raster));
}

// Runs on the caller's thread and only queues. Until the writer has renamed the file into place,
// Read does not find this raster.
void SpriteDiskCache::Keep(const Key& key, cairo_surface_t* raster) {
    const std::uintmax_t bytes = BytesOf(raster);
    // Widened to 64 bits before multiplying, so large sides cannot overflow. A raster of 2048×2048
    // is exactly 4194304 pixels and is still kept.
    if (static_cast<std::int64_t>(key.width) * key.height > kLargestPixels) {
        return;
    }
    // Flushed here, on the thread that drew it, so the writer only reads.
    cairo_surface_flush(raster);
    {
        std::lock_guard lock(mutex_);
        // pendingBytes_ also counts the raster being written, as it is lowered only after the
        // write. With 2048×2048 rasters of 16 MiB each, two fit in the 32 MiB and a third is
        // dropped until one is done.
        if (pendingBytes_ + bytes > kMostPendingBytes) {
            return;
        }
        pendingBytes_ += bytes;
        waiting_.emplace_back(key, CairoSurfacePtr(cairo_surface_reference(raster)));
    }
    changed_.notify_all();
}

void SpriteDiskCache::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the writer takes a raster off the queue before writing it, and
    // writing_ covers that time as well as the trims.
    changed_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void SpriteDiskCache::WriteWaiting() {
    // Listed without the mutex, so Keep can queue rasters meanwhile; writing_ starts out true,
    // which makes Flush wait for this trim too.
    const std::uintmax_t kept = Trim();
    std::unique_lock lock(mutex_);
    folderBytes_ = kept;
    writing_ = false;
    changed_.notify_all();
    for (;;) {
        // Stopping ends the loop only when the queue is empty, so the destructor's join returns
        // after the waiting rasters have been handled.
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;  // stopping, with nothing left to write
        }
        auto [key, raster] = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        lock.unlock();
        const std::uintmax_t bytes = BytesOf(raster.get());
        const std::uintmax_t written = Write(key, raster.get()) ? sizeof(Header) + bytes : 0;
        // Let go before the mutex is taken again, so freeing a large raster does not hold up Keep.
        raster.reset();
        lock.lock();
        folderBytes_ += written;
        // Once the queue is drained, so a burst of writes lists the folder once.
        if (waiting_.empty() && folderBytes_ > budgetBytes_) {
            // Unlocked for the disk work, while writing_ stays true so that Flush also waits for
            // this trim.
            lock.unlock();
            const std::uintmax_t left = Trim();
            lock.lock();
            folderBytes_ = left;
        }
        writing_ = false;
        pendingBytes_ -= bytes;
        changed_.notify_all();
    }
}

// Eight bytes at a step, so the pixels of a large raster are checked in a
// fraction of the time it takes to draw them.
std::uint64_t SpriteDiskCache::Hash(std::string_view bytes, std::uint64_t seed) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    // The length enters the start value, so inputs that differ only in trailing zero bytes start
    // from different states.
    std::uint64_t hash = seed ^ bytes.size();
    size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * kPrime;
        // Multiplication carries changes only towards the higher bits; this folds them back into
        // the lower half. An input of 36 bytes takes four such steps, then four single bytes.
        hash ^= hash >> 32;
    }
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    }
    return hash;
}

std::filesystem::path SpriteDiskCache::FileOf(const Key& key) const {
    // The fields one after the other, so no padding enters the name.
    std::array<char, 36> fields{};
    char* at = fields.data();
    for (const auto& [source, size] : {std::pair<const void*, size_t>{&key.contentHash, 8},
                                       {&key.contentBytes, 8},
                                       {&key.width, 4},
                                       {&key.height, 4},
                                       {key.tint, 12}}) {
        std::memcpy(at, source, size);
        at += size;
    }
    char name[24];
    std::snprintf(
        name, sizeof name, "%016llx",
        static_cast<unsigned long long>(Hash(std::string_view(fields.data(), fields.size()))));
    return folder_ / (std::string(name) + kExtension);
}

// Needs no mutex: it uses only folder_, which is not changed after construction, and files appear
// under their final name by a rename.
CairoSurfacePtr SpriteDiskCache::Read(const Key& key) const {
    const std::filesystem::path file = FileOf(key);
    std::ifstream in(file, std::ios::binary);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        return nullptr;
    }
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, key.width);
    if (!SameKey(header, HeaderOf(key, stride, 0))) {
        return nullptr;
    }
    const std::uintmax_t pixelBytes = static_cast<std::uintmax_t>(stride) * key.height;
    std::error_code error;
    // Checked before the pixels are allocated, and refuses files that are too long as well as cut
    // short. For 100×50 the stride is 400, so the file must have 64 + 20000 = 20064 bytes.
    if (std::filesystem::file_size(file, error) != sizeof header + pixelBytes || error) {
        return nullptr;
    }
    CairoSurfacePtr raster(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.width, key.height));
    if (cairo_surface_status(raster.get()) != CAIRO_STATUS_SUCCESS ||
        cairo_image_surface_get_stride(raster.get()) != stride) {
        return nullptr;
    }
    // Cairo asks for a flush before its pixels are written directly and mark_dirty afterwards, so
    // that it does not use stale contents.
    cairo_surface_flush(raster.get());
    if (!in.read(reinterpret_cast<char*>(cairo_image_surface_get_data(raster.get())),
                 static_cast<std::streamsize>(pixelBytes)) ||
        PixelHash(raster.get()) != header.pixelHash) {
        return nullptr;
    }
    cairo_surface_mark_dirty(raster.get());
    return raster;
}

bool SpriteDiskCache::Write(const Key& key, cairo_surface_t* raster) const {
    const Header header = HeaderOf(key, cairo_image_surface_get_stride(raster), PixelHash(raster));
    const std::filesystem::path file = FileOf(key);
    // A name of this process's own: several runs may share the folder.
    const std::filesystem::path partial =
        file.string() + "." + std::to_string(::getpid()) + ".part";
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(cairo_image_surface_get_data(raster)),
                  static_cast<std::streamsize>(header.stride) * header.height);
        // Pushes out the buffered bytes so that a full disk shows before the rename. A file that
        // could not be opened also ends here, since the stream stays failed.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // Replaces an older file of the same key in one step, after the stream was closed by the end
    // of its block.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

std::uintmax_t SpriteDiskCache::Trim() const {
    struct Kept {
        std::filesystem::file_time_type written;
        std::uintmax_t bytes;
        std::filesystem::path path;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    std::error_code error;
    // A folder that does not exist sets the error and gives an empty range, so the total is 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        std::error_code entryError;
        // Partial files end in ".part", so they are neither counted nor removed while another run
        // may be writing them.
        if (entry.path().extension() != kExtension || !entry.is_regular_file(entryError)) {
            continue;
        }
        Kept file{entry.last_write_time(entryError), entry.file_size(entryError), entry.path()};
        if (!entryError) {
            total += file.bytes;
            kept.push_back(std::move(file));
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.written < b.written; });
    // Oldest first, and no further than needed: with a budget of 64 MiB and files of 30, 20 and 25
    // MiB, removing the first leaves 45 and ends the loop.
    for (size_t i = 0; i < kept.size() && total > budgetBytes_; ++i) {
        if (std::filesystem::remove(kept[i].path, error)) {
            total -= kept[i].bytes;
        }
    }
    return total;
}

}  // namespace halden::engine
