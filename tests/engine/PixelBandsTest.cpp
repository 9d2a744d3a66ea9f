// Passes over pixels shared out in bands: the bands cover their box once,
// a banded pass over a layer or a fill gives the pixels of one pass, and
// moves, banded or not, read every pixel before it is overwritten.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/GObjectPtr.h"
#include "engine/PixelBands.h"
#include "engine/PixelBox.h"

namespace halden::engine {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// A surface whose every pixel differs from its neighbours.
CairoSurfacePtr Numbered(cairo_format_t format) {
    CairoSurfacePtr surface(cairo_image_surface_create(format, kWidth, kHeight));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < kWidth; ++x) {
            // Premultiplied: no colour channel above the alpha.
            const std::uint32_t alpha = 0x80u + static_cast<std::uint32_t>((x + y) % 0x80);
            row[x] = alpha << 24 | ((x * 7u) % alpha) << 16 | ((y * 3u) % alpha) << 8 |
                     ((x ^ y) % alpha);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::vector<std::uint32_t> Pixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * kWidth],
                    data + static_cast<ptrdiff_t>(y) * stride, kWidth * 4);
    }
    return pixels;
}

TEST(PixelBandsTest, BandsCoverTheBoxOnceInWholeRowsAndSmallBoxesStayWhole) {
    const struct {
        PixelBox box;
        int most;
        size_t bands;
    } cases[] = {
        {{0, 0, kWidth, kHeight}, 8, 8}, {{0, 0, kWidth, kHeight}, 3, 3},
        {{13, 201, 1000, 1797}, 8, 8},   {{0, 0, 512, 256}, 8, 1},  // exactly one band's worth
        {{0, 0, 512, 512}, 8, 2},        {{0, 0, 100, 100}, 8, 1},
        {{5, 5, 5, 900}, 8, 0},          {{0, 0, 1000000, 3}, 8, 3},  // never more bands than rows
        {{0, 0, kWidth, kHeight}, 0, 1},
    };
    for (const auto& c : cases) {
        const std::vector<PixelBox> bands = PixelBands::Rows(c.box, c.most);
        ASSERT_EQ(bands.size(), c.bands) << c.box.x0 << "," << c.box.y1 << " in " << c.most;
        int next = c.box.y0;
        long long area = 0;
        for (const PixelBox& band : bands) {
            EXPECT_EQ(band.x0, c.box.x0);
            EXPECT_EQ(band.x1, c.box.x1);
            EXPECT_EQ(band.y0, next);
            EXPECT_FALSE(band.Empty());
            next = band.y1;
            area += band.Area();
        }
        EXPECT_EQ(area, c.box.Area());
        if (!bands.empty()) {
            EXPECT_EQ(next, c.box.y1);
        }
        if (bands.size() > 1) {
            EXPECT_GE(bands.back().Area(), PixelBands::kLeastBandPixels);
        }
    }
}

// A layer laid on at an alpha, a fill, a clear: the same pixels in one band
// and in eight, on a surface seen whole and through a box with its own
// device offset, as the damage's boxes are drawn.
TEST(PixelBandsTest, ABandedPassGivesThePixelsOfOnePass) {
    const CairoSurfacePtr layer = Numbered(CAIRO_FORMAT_ARGB32);
    cairo_surface_set_device_offset(layer.get(), -40, -150);
    const PixelBox box{40, 150, 1060, 1800};
    const std::vector<std::function<void(cairo_t*, const PixelBox&)>> passes = {
        [&](cairo_t* cr, const PixelBox& band) {
            const CairoSurfacePtr source = PixelBands::Alias(layer.get(), band);
            cairo_set_source_surface(cr, source.get(), 0, 0);
            cairo_paint_with_alpha(cr, 0.37);
        },
        [](cairo_t* cr, const PixelBox&) {
            cairo_set_source_rgba(cr, 0.2, 0.6, 0.9, 0.55);
            cairo_rectangle(cr, 100.3, 170.7, 800.45, 1500.2);
            cairo_fill(cr);
        },
        [](cairo_t* cr, const PixelBox&) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
        },
    };
    for (size_t k = 0; k < passes.size(); ++k) {
        for (const PixelBox& target :
             {PixelBox{0, 0, kWidth, kHeight}, PixelBox{0, 300, kWidth, 1600}}) {
            std::vector<std::uint32_t> results[2];
            for (const int most : {1, 8}) {
                const CairoSurfacePtr frame = Numbered(CAIRO_FORMAT_RGB24);
                const CairoSurfacePtr view = PixelBands::Alias(frame.get(), target);
                PixelBands::Draw(view.get(), box, passes[k], most);
                results[most == 8] = Pixels(frame.get());
            }
            EXPECT_TRUE(results[0] == results[1]) << "pass " << k << " from row " << target.y0;
            EXPECT_FALSE(results[0] == Pixels(Numbered(CAIRO_FORMAT_RGB24).get())) << k;
        }
    }
}

TEST(PixelBandsTest, MovesReadEveryPixelBeforeItIsOverwritten) {
    const std::vector<std::uint32_t> before = Pixels(Numbered(CAIRO_FORMAT_RGB24).get());
    const PixelBox box{0, 200, kWidth, 1800};
    const struct {
        int dx, dy;
    } moves[] = {{0, 37}, {0, -37}, {0, 1}, {23, 0}, {-23, 0}, {-17, 23}, {17, -900}};
    for (const auto& move : moves) {
        // The pixels landing in the box, moved from inside it.
        const PixelBox to = box.Intersect(box.Shifted(move.dx, move.dy));
        std::vector<std::uint32_t> expected = before;
        for (int y = to.y0; y < to.y1; ++y) {
            for (int x = to.x0; x < to.x1; ++x) {
                expected[static_cast<size_t>(y) * kWidth + x] =
                    before[static_cast<size_t>(y - move.dy) * kWidth + x - move.dx];
            }
        }
        for (const int most : {1, 8}) {
            const CairoSurfacePtr frame = Numbered(CAIRO_FORMAT_RGB24);
            PixelBands::Move(frame.get(), to, move.dx, move.dy, most);
            EXPECT_TRUE(Pixels(frame.get()) == expected)
                << move.dx << "," << move.dy << " in " << most << " bands";
        }
    }
}

}  // namespace
}  // namespace halden::engine

namespace halden::engine {
namespace {

// The banded pass against the same pass drawn by cairo alone over the whole
// frame: an offset error of an alias shows, even one every band shares.
TEST(PixelBandsTest, ABandedPassThroughABoxGivesThePixelsOfAPlainPass) {
    const CairoSurfacePtr layer = Numbered(CAIRO_FORMAT_ARGB32);
    cairo_surface_set_device_offset(layer.get(), -40, -150);
    const PixelBox box{40, 150, 1060, 1800}, view{0, 300, kWidth, 1600};
    const CairoSurfacePtr plain = Numbered(CAIRO_FORMAT_RGB24);
    {
        const CairoPtr cr(cairo_create(plain.get()));
        cairo_rectangle(cr.get(), box.x0, view.y0, box.x1 - box.x0, view.y1 - view.y0);
        cairo_clip(cr.get());
        cairo_set_source_surface(cr.get(), layer.get(), 0, 0);
        cairo_paint_with_alpha(cr.get(), 0.37);
    }
    for (const int most : {1, 8}) {
        const CairoSurfacePtr frame = Numbered(CAIRO_FORMAT_RGB24);
        const CairoSurfacePtr alias = PixelBands::Alias(frame.get(), view);
        PixelBands::Draw(
            alias.get(), box,
            [&](cairo_t* cr, const PixelBox& band) {
                const CairoSurfacePtr source = PixelBands::Alias(layer.get(), band);
                cairo_set_source_surface(cr, source.get(), 0, 0);
                cairo_paint_with_alpha(cr, 0.37);
            },
            most);
        EXPECT_TRUE(Pixels(frame.get()) == Pixels(plain.get())) << most << " bands";
    }
}

}  // namespace
}  // namespace halden::engine
