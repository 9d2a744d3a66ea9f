// Artwork files read once, read again when rewritten, and let go of when the
// cache holds more pixels than its budget; tinted pictures the same as when
// composited at each draw; a picture resized at every frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/GObjectPtr.h"
#include "engine/SpriteCache.h"

namespace halden::engine {
namespace {

namespace fs = std::filesystem;

class SpriteCacheTest : public ::testing::Test {
  protected:
    SpriteCacheTest() : target(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10)) {
        fs::create_directories(dir);
        cr.reset(cairo_create(target.get()));
    }
    ~SpriteCacheTest() override { fs::remove_all(dir); }

    // A 100 × 100 picture of one colour (40,000 bytes once read).
    std::string WritePng(const std::string& name, double r, double g, double b) {
        CairoSurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100));
        CairoPtr paint(cairo_create(picture.get()));
        cairo_set_source_rgb(paint.get(), r, g, b);
        cairo_paint(paint.get());
        const std::string path = (dir / name).string();
        cairo_surface_write_to_png(picture.get(), path.c_str());
        return path;
    }
    unsigned Drawn(SpriteCache& cache, const std::string& path) {
        cache.Draw(cr.get(), path, 10, 10);
        cairo_surface_flush(target.get());
        return *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(target.get())) &
               0xFFFFFF;
    }

    // A disc with soft edges, in the given colour, on a clear ground.
    std::string WriteDisc(const std::string& colour = "#808080") {
        const std::string path = (dir / ("disc" + colour.substr(1) + ".svg")).string();
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                               "<circle cx='5' cy='5' r='4.3' fill='"
                            << colour << "'/></svg>";
        return path;
    }

    fs::path dir = fs::temp_directory_path() / ("sprite-cache-" + std::to_string(::getpid()));
    CairoSurfacePtr target;
    CairoPtr cr;
};

TEST_F(SpriteCacheTest, ARewrittenFileIsReadAgain) {
    SpriteCache cache;
    const std::string path = WritePng("page.png", 1, 0, 0);
    EXPECT_EQ(Drawn(cache, path), 0xFF0000u);
    WritePng("page.png", 0, 0, 1);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    EXPECT_EQ(Drawn(cache, path), 0x0000FFu);
    EXPECT_EQ(cache.LoadedCount(), 1u);
}

// Within a frame a picture drawn again is the one the frame began with; the
// next frame takes the rewritten file.
TEST_F(SpriteCacheTest, AFileIsLookedAtOnceAFrame) {
    SpriteCache cache;
    const std::string path = WritePng("page.png", 1, 0, 0);
    cache.BeginFrame();
    EXPECT_EQ(Drawn(cache, path), 0xFF0000u);
    WritePng("page.png", 0, 0, 1);
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
    EXPECT_EQ(Drawn(cache, path), 0xFF0000u);
    cache.BeginFrame();
    EXPECT_EQ(Drawn(cache, path), 0x0000FFu);
}

TEST_F(SpriteCacheTest, PicturesLeastRecentlyDrawnLeaveWhenOverBudget) {
    SpriteCache cache(100000);  // room for two pictures
    const std::string red = WritePng("red.png", 1, 0, 0);
    const std::string green = WritePng("green.png", 0, 1, 0);
    const std::string blue = WritePng("blue.png", 0, 0, 1);
    Drawn(cache, red);
    Drawn(cache, green);
    Drawn(cache, red);
    Drawn(cache, blue);  // green was drawn longest ago
    EXPECT_EQ(cache.LoadedCount(), 2u);
    EXPECT_EQ(Drawn(cache, green), 0x00FF00u);  // read again when needed
    EXPECT_EQ(cache.LoadedCount(), 2u);
}

// A document the app writes for itself is drawn before its file exists,
// never from what the file holds, and anew when the app holds another.
TEST_F(SpriteCacheTest, AHeldDocumentIsDrawnWhateverItsFileHolds) {
    const auto square = [](const std::string& colour) {
        return "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
               "<rect width='10' height='10' fill='" +
               colour + "'/></svg>";
    };
    const fs::path file = dir / "held.svg";
    SpriteCache::Hold(file, square("#FF0000"));
    SpriteCache cache;
    cache.BeginFrame();
    EXPECT_EQ(Drawn(cache, file.string()), 0xFF0000u) << "drawn with no file";
    std::ofstream(file) << square("#0000FF");
    cache.BeginFrame();
    EXPECT_EQ(Drawn(cache, file.string()), 0xFF0000u) << "what the file holds is not drawn";
    SpriteCache::Hold(file, square("#00FF00"));
    cache.BeginFrame();
    EXPECT_EQ(Drawn(cache, file.string()), 0x00FF00u);
    SpriteCache another;
    EXPECT_EQ(Drawn(another, file.string()), 0x00FF00u) << "held for every cache";
}

TEST_F(SpriteCacheTest, MissingFilesDrawNothingAndAppearWhenWritten) {
    SpriteCache cache;
    cache.SetAssetRoot(dir);
    EXPECT_FALSE(cache.Draw(cr.get(), "later.png", 10, 10));
    WritePng("later.png", 0, 1, 0);
    EXPECT_TRUE(cache.Draw(cr.get(), "later.png", 10, 10));
}

struct Placement {
    std::string colour;
    double x, y, scale;
    Color tint;
    double alpha;
};

// The picture drawn at its size in pixels and tinted in the frame, through
// groups, as it is when it is too large to keep.
void CompositeTinted(cairo_t* cr, const std::string& svg, double side, const Color& tint,
                     double alpha) {
    double w = side, h = 0;
    cairo_user_to_device_distance(cr, &w, &h);
    const int pixels = static_cast<int>(std::ceil(std::hypot(w, h)));
    CairoSurfacePtr raster(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
    {
        GError* error = nullptr;
        GObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_file(svg.c_str(), &error));
        CairoPtr into(cairo_create(raster.get()));
        const RsvgRectangle viewport{0, 0, double(pixels), double(pixels)};
        rsvg_handle_render_document(handle.get(), into.get(), &viewport, nullptr);
    }
    SpriteCache::PaintTinted(
        cr,
        [&](cairo_t* into) {
            cairo_scale(into, side / pixels, side / pixels);
            cairo_set_source_surface(into, raster.get(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(into), CAIRO_FILTER_GOOD);
            cairo_paint(into);
        },
        tint, alpha);
}

TEST_F(SpriteCacheTest, ATintedPictureIsTheOneCompositedAtEachDraw) {
    // A picture of its own colour is tinted at its pixels before they are
    // laid between the frame's: its soft edges then differ, so the table
    // holds it to whole pixels.
    const Placement placements[] = {
        {"#808080", 0, 0, 1, {0.2f, 0.9f, 0.5f, 1}, 1},
        {"#ffffff", 3.37, 2.61, 0.93, {0.2f, 0.9f, 0.5f, 1}, 1},
        {"#ffffff", 1.5, 0.25, 1.7, {1, 0.3f, 0, 1}, 0.6},
        {"#ffffff", 0.5, 0.5, 1, {0, 0, 0, 1}, 1},
    };
    for (const Placement& at : placements) {
        const std::string disc = WriteDisc(at.colour);
        const auto draw = [&](const std::function<void(cairo_t*)>& picture) {
            CairoSurfacePtr frame(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 150, 150));
            CairoPtr cr(cairo_create(frame.get()));
            cairo_set_source_rgb(cr.get(), 0.1, 0.2, 0.7);
            cairo_paint(cr.get());
            cairo_translate(cr.get(), at.x, at.y);
            cairo_scale(cr.get(), at.scale, at.scale);
            cairo_rectangle(cr.get(), 0, 0, 80, 80);
            cairo_clip(cr.get());
            picture(cr.get());
            cairo_surface_flush(frame.get());
            const unsigned char* data = cairo_image_surface_get_data(frame.get());
            return std::vector<unsigned char>(
                data, data + cairo_image_surface_get_stride(frame.get()) * 150);
        };
        SpriteCache cache;
        const auto cached =
            draw([&](cairo_t* cr) { cache.Draw(cr, disc, 80, 80, at.tint, at.alpha); });
        const auto composited =
            draw([&](cairo_t* cr) { CompositeTinted(cr, disc, 80, at.tint, at.alpha); });
        int largest = 0;
        for (size_t i = 0; i < cached.size(); ++i) {
            largest = std::max(largest, std::abs(int{cached[i]} - int{composited[i]}));
        }
        EXPECT_LE(largest, 1) << at.colour << " at scale " << at.scale;
    }
}

TEST_F(SpriteCacheTest, APictureResizedAtEveryFrameKeepsFewRasters) {
    const std::string disc = WriteDisc();
    CairoSurfacePtr big(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 1000));
    CairoPtr on(cairo_create(big.get()));
    SpriteCache cache;
    for (int side = 100; side < 900; side += 10) {
        cache.BeginFrame();
        cache.Draw(on.get(), disc, side, side);
        EXPECT_EQ(cache.DrewStandIn(), side > 100) << side;
    }
    EXPECT_LE(cache.Bytes(), 100u * 100 * 4 + fs::file_size(disc));
    cache.BeginFrame();
    cache.Draw(on.get(), disc, 890, 890);
    EXPECT_FALSE(cache.DrewStandIn()) << "drawn sharp once the size held";
}

}  // namespace
}  // namespace halden::engine
