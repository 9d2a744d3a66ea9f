// Artwork files read once, read again when rewritten, and let go of when the
// cache holds more pixels than its budget.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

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

TEST_F(SpriteCacheTest, MissingFilesDrawNothingAndAppearWhenWritten) {
    SpriteCache cache;
    cache.SetAssetRoot(dir);
    EXPECT_FALSE(cache.Draw(cr.get(), "later.png", 10, 10));
    WritePng("later.png", 0, 1, 0);
    EXPECT_TRUE(cache.Draw(cr.get(), "later.png", 10, 10));
}

}  // namespace
}  // namespace halden::engine
