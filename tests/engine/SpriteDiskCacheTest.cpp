// Rasters kept from run to run: read back in a later run and drawn the same
// as drawn afresh, a damaged or foreign file never trusted but drawn afresh
// and written again, a changed picture never shown from its old raster, and
// the folder kept under its budget.
#include "engine/SpriteDiskCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/SpriteCache.h"

namespace halden::engine {
namespace {

namespace fs = std::filesystem;

// Draws a small SVG disc through SpriteCache and compares the pixels, byte for byte, with a
// drawing made while no raster folder is set. The folder is set by static calls on SpriteCache, so
// it outlasts the single cache: a new cache object stands for a later run, and the folder for what
// survives between runs. The fixture gives each test its own picture and folder, and draws that
// may keep a raster are waited for before the folder is looked into. Two budget tests drive
// SpriteDiskCache directly instead.
constexpr int kSide = 40;
const Color kTint{0.2f, 0.6f, 1, 1};

// A file that cannot be opened reads as an empty string, so a missing raster fails a comparison
// with good bytes instead of throwing.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is a temporary that closes at the end of the statement,
// so the bytes are readable as soon as this returns.
void Put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SpriteDiskCacheTest : public ::testing::Test {
  protected:
    SpriteDiskCacheTest() {
        fs::create_directories(folder);
        WriteDisc("#C04020");
    }
    ~SpriteDiskCacheTest() override {
        // The folder setting is static and would outlive the fixture, so it is cleared before the
        // folder it names is removed; otherwise later tests would go on using it.
        SpriteCache::KeepRastersIn({});
        fs::remove_all(folder);
    }

    // Only the fill differs between discs. The colours used here are all seven characters long, so
    // a rewritten file keeps its length, which APictureIsDrawnFromTheBytesItWasReadAs depends on.
    void WriteDisc(const std::string& colour) {
        Put(svg,
            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
            "<circle cx='5' cy='5' r='4.3' fill='" +
                colour + "'/></svg>");
    }

    // The pixels a fresh cache draws the picture with, tinted.
    std::string Drawn() {
        SpriteCache cache;
        return DrawnBy(cache, kSide);
    }
    // Returns every byte of the surface: at side 40 a row is 160 bytes, so 6400 in all. Cairo
    // clears a new image surface, so pixels the disc leaves untouched compare equal too.
    std::string DrawnBy(SpriteCache& cache, int side) {
        CairoSurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
        CairoPtr cr(cairo_create(target.get()));
        EXPECT_TRUE(cache.Draw(cr.get(), svg.string(), side, side, kTint));
        // Callers look into the folder or change it next, so a raster still on its way to disk has
        // to arrive first.
        SpriteCache::WaitForKeptRasters();
        // Cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(target.get());
        return std::string(
            reinterpret_cast<const char*>(cairo_image_surface_get_data(target.get())),
            static_cast<size_t>(cairo_image_surface_get_stride(target.get())) * side);
    }
    // Besides returning the reference pixels it leaves the raster folder switched on, and the
    // tests that call it rely on that for their next Drawn(). With the folder off, the drawing
    // itself neither reads a kept raster nor adds one.
    std::string DrawnAfresh() {
        SpriteCache::KeepRastersIn({});
        std::string pixels = Drawn();
        SpriteCache::KeepRastersIn(folder / "rasters");
        return pixels;
    }

    // The folder must exist, since the iterator throws otherwise, and the order of the files is
    // unspecified.
    std::vector<fs::path> Kept() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / "rasters")) {
            files.push_back(entry.path());
        }
        return files;
    }

    // Members are initialised in the order they are declared, so this must stay above svg, which
    // is built from it. The process id keeps test programs running side by side out of each
    // other's files.
    fs::path folder =
        fs::temp_directory_path() / ("sprite-disk-cache-" + std::to_string(::getpid()));
    fs::path svg = folder / "disc.svg";
};

TEST_F(SpriteDiskCacheTest, ARasterKeptInOneRunIsReadInTheNextAndDrawsTheSame) {
    const std::string afresh = DrawnAfresh();
    EXPECT_EQ(Drawn(), afresh);
    const std::vector<fs::path> kept = Kept();
    ASSERT_EQ(kept.size(), 1u);
    // The file is backdated so that a rewrite would show: writing it again would move its time to
    // the present.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(kept[0], anHourAgo);

    EXPECT_EQ(Drawn(), afresh);
    EXPECT_EQ(fs::last_write_time(kept[0]), anHourAgo) << "read, not drawn and written again";
    EXPECT_EQ(Kept().size(), 1u);
}

TEST_F(SpriteDiskCacheTest, ADamagedOrForeignFileIsDrawnAfreshAndWrittenAgain) {
    const std::string afresh = DrawnAfresh();
    Drawn();
    const fs::path file = Kept().at(0);
    const std::string good = Bytes(file);
    const auto flipped = [&good](size_t at) {
        // XOR with a mask that is not zero always changes the byte, so each flipped copy differs
        // from the good file in exactly one place while its length stays right.
        std::string bytes = good;
        bytes[at] ^= 0x5A;
        return bytes;
    };
    const std::vector<std::string> damaged = {
        "",
        good.substr(0, good.size() / 2),
        good.substr(0, 64),
        good + "x",
        flipped(good.size() / 2),  // a pixel
        flipped(44),               // the version: another build's file
        flipped(52),               // the tint: another picture's file
        std::string(good.size(), 'q'),
    };
    // Each round puts its damage over the same file. The last check proves that the good bytes are
    // back, so the next round starts from an intact state.
    for (const std::string& bytes : damaged) {
        Put(file, bytes);
        EXPECT_EQ(Drawn(), afresh) << bytes.size();
        EXPECT_EQ(Bytes(file), good) << bytes.size();
    }
}

TEST_F(SpriteDiskCacheTest, APictureDrawnVeryLargeIsNotKept) {
    CairoSurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    CairoPtr cr(cairo_create(target.get()));
    SpriteCache::KeepRastersIn(folder / "rasters");
    SpriteCache cache;
    // One more than the root puts the area just over the limit: were the limit 10,000 pixels, the
    // side would be 101 and the area 10,201. The target stays at 40 by 40, as cairo clips whatever
    // falls outside.
    const double side = std::sqrt(SpriteDiskCache::kLargestPixels) + 1;
    EXPECT_TRUE(cache.Draw(cr.get(), svg.string(), side, side));
    SpriteCache::WaitForKeptRasters();
    EXPECT_FALSE(fs::exists(folder / "rasters"));
    // The same cache and picture at a small size do leave a raster, so it was the size alone that
    // kept the first one out.
    EXPECT_TRUE(cache.Draw(cr.get(), svg.string(), kSide, kSide));
    SpriteCache::WaitForKeptRasters();
    EXPECT_EQ(Kept().size(), 1u);
}

TEST_F(SpriteDiskCacheTest, APictureThatDoesNotParseDrawsNothingAndKeepsNothing) {
    Put(svg, "<svg xmlns='http://www.w3.org/2000/svg'");
    CairoSurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    CairoPtr cr(cairo_create(target.get()));
    SpriteCache::KeepRastersIn(folder / "rasters");
    SpriteCache cache;
    EXPECT_FALSE(cache.Draw(cr.get(), svg.string(), kSide, kSide, kTint));
    EXPECT_FALSE(cache.Draw(cr.get(), svg.string(), kSide, kSide));
    EXPECT_FALSE(fs::exists(folder / "rasters"));
}

TEST_F(SpriteDiskCacheTest, AChangedPictureIsNeverShownFromItsOldRaster) {
    // Called only to switch the folder on; its pixels are not needed.
    DrawnAfresh();
    const std::string before = Drawn();
    WriteDisc("#20C040");
    const std::string afresh = DrawnAfresh();
    // Guards the next check: if both colours gave the same pixels, a stale raster would go
    // unnoticed.
    EXPECT_NE(afresh, before);
    EXPECT_EQ(Drawn(), afresh);
    // The old raster is not replaced: the new content gets a file of its own beside it.
    EXPECT_EQ(Kept().size(), 2u);
}

// A file rewritten with the same time and length after it was read: the
// picture drawn later at another size is still the one read and hashed, so
// no raster is kept under the key of other bytes.
TEST_F(SpriteDiskCacheTest, APictureIsDrawnFromTheBytesItWasReadAs) {
    // The expected half-size pixels are drawn with the folder off, so no raster of that size is
    // kept that could answer the last draw in place of the document.
    SpriteCache::KeepRastersIn({});
    SpriteCache fresh;
    const std::string expected = DrawnBy(fresh, kSide / 2);
    SpriteCache::KeepRastersIn(folder / "rasters");
    Drawn();  // its raster at full size is kept
    SpriteCache cache;
    DrawnBy(cache, kSide);  // read, and drawn from the kept raster
    const fs::file_time_type written = fs::last_write_time(svg);
    WriteDisc("#20C040");
    // With the old time put back and the length unchanged, neither gives the rewrite away. The
    // half size has no kept raster, so a cache that read the file again here would draw the new
    // colour.
    fs::last_write_time(svg, written);
    EXPECT_EQ(DrawnBy(cache, kSide / 2), expected);
}

// The three rasters take 3000 bytes against a budget of 2500, so dropping the oldest, 3.raster,
// leaves 2000 and is enough. The 5000 bytes of notes.txt would break the budget alone, so the two
// survivors also show that it is not counted.
TEST_F(SpriteDiskCacheTest, TheFolderIsKeptUnderItsBudgetOldestFirst) {
    const fs::path rasters = folder / "rasters";
    fs::create_directories(rasters);
    const auto now = fs::file_time_type::clock::now();
    for (int age = 1; age <= 3; ++age) {
        const fs::path file = rasters / (std::to_string(age) + ".raster");
        Put(file, std::string(1000, 'r'));
        fs::last_write_time(file, now - std::chrono::hours(age));
    }
    Put(rasters / "notes.txt", std::string(5000, 'n'));

    SpriteDiskCache cache(rasters, 2500);
    cache.Flush();  // the folder is trimmed on the cache's thread
    EXPECT_TRUE(fs::exists(rasters / "1.raster"));
    EXPECT_TRUE(fs::exists(rasters / "2.raster"));
    EXPECT_FALSE(fs::exists(rasters / "3.raster"));
    EXPECT_TRUE(fs::exists(rasters / "notes.txt")) << "only rasters are the cache's own";
}

TEST_F(SpriteDiskCacheTest, RastersWrittenDuringARunStayWithinTheBudget) {
    const fs::path rasters = folder / "rasters";
    CairoSurfacePtr raster(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    const std::uintmax_t one = SpriteDiskCache::BytesOf(raster.get());
    // Room for two and a half rasters: the third write makes three, one has to go and two remain,
    // and the fourth write repeats this.
    SpriteDiskCache cache(rasters, 2 * one + one / 2);
    for (std::uint64_t hash = 1; hash <= 4; ++hash) {
        // Only the hash differs between the keys, which is enough to make each raster a file of
        // its own.
        cache.Keep({hash, 10, kSide, kSide}, raster.get());
        cache.Flush();
    }
    std::uintmax_t total = 0;
    for (const fs::path& file : Kept()) {
        total += fs::file_size(file);
    }
    EXPECT_EQ(Kept().size(), 2u);
    EXPECT_LE(total, 2 * one + one / 2);
}

// A held document with a painter is drawn by the painter, and its rasters
// are kept under its way of drawing: never taken for the document's own
// rasters drawn by librsvg, nor for those of another way.
TEST_F(SpriteDiskCacheTest, APaintersRastersAreKeptUnderItsWayOfDrawing) {
    // No file is written at this path; the document reaches the cache through Hold alone.
    const fs::path held = folder / "held.svg";
    const std::string square =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect width='10' height='10' fill='#FF0000'/></svg>";
    // Counts real runs of a painter, which tells a raster read back from one painted again, as the
    // pixels would be the same.
    int paints = 0;
    const auto painter = [&paints](std::string way, double r, double g, double b) {
        return SpriteCache::Painter{std::move(way),
                                    [&paints, r, g, b](cairo_t* cr, double w, double h) {
                                        ++paints;
                                        cairo_rectangle(cr, 0, 0, w, h);
                                        cairo_set_source_rgb(cr, r, g, b);
                                        cairo_fill(cr);
                                    }};
    };
    const auto drawn = [&held] {
        CairoSurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide));
        CairoPtr cr(cairo_create(target.get()));
        SpriteCache cache;
        EXPECT_TRUE(cache.Draw(cr.get(), held.string(), kSide, kSide));
        SpriteCache::WaitForKeptRasters();
        cairo_surface_flush(target.get());
        // Every source fills the whole square with one colour, so the first pixel tells which of
        // them drew it. The mask drops the top byte, which RGB24 leaves undefined.
        return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target.get())) &
               0xFFFFFFu;
    };
    SpriteCache::KeepRastersIn(folder / "rasters");
    SpriteCache::Hold(held, square);
    EXPECT_EQ(drawn(), 0xFF0000u) << "by librsvg";
    SpriteCache::Hold(held, square, painter("blue-1", 0, 0, 1));
    EXPECT_EQ(drawn(), 0x0000FFu) << "by the painter, not from librsvg's raster";
    EXPECT_EQ(paints, 1);
    SpriteCache::Hold(held, square, painter("green-2", 0, 1, 0));
    EXPECT_EQ(drawn(), 0x00FF00u) << "another way, not the first way's raster";
    SpriteCache::Hold(held, square, painter("blue-1", 0, 0, 1));
    EXPECT_EQ(drawn(), 0x0000FFu);
    EXPECT_EQ(paints, 2) << "the first way's raster read back, not painted again";
    // One raster each for librsvg, blue-1 and green-2; the second use of blue-1 added none.
    EXPECT_EQ(Kept().size(), 3u);
}

}  // namespace
}  // namespace halden::engine
