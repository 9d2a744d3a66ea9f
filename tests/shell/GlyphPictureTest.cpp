// A glyph picture's own drawing gives the pixels librsvg draws from its
// document, at the sizes the app shows icons and pins at, and in a box of
// another shape.
#include "shell/GlyphPicture.h"

#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/GObjectPtr.h"

namespace halden {
namespace {

using engine::CairoPtr;
using engine::CairoSurfacePtr;

// Draws each picture twice onto surfaces of equal size, once by handing its SVG text to librsvg
// and once through its own Paint, then measures how far the two rasters differ. The cases vary the
// glyph, the kind of picture and the box, and share one test body. A separate test reads the
// document itself for its size, glyph and colour.
constexpr const char* kFamily = "Material Design Icons";

// Cairo clears a new image surface to transparent, so whatever alpha is found later was drawn.
CairoSurfacePtr Blank(int width, int height) {
    return CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

CairoSurfacePtr ByLibrsvg(const std::string& svg, int width, int height) {
    engine::GObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr));
    EXPECT_TRUE(handle) << svg;
    CairoSurfacePtr raster = Blank(width, height);
    CairoPtr cr(cairo_create(raster.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    // A document that does not parse has already been recorded as a failure; skipping the drawing
    // leaves a blank raster, and the comparison can still run.
    if (handle) {
        rsvg_handle_render_document(handle.get(), cr.get(), &viewport, nullptr);
    }
    return raster;
}

CairoSurfacePtr Painted(const GlyphPicture& picture, int width, int height) {
    CairoSurfacePtr raster = Blank(width, height);
    CairoPtr cr(cairo_create(raster.get()));
    picture.Paint(cr.get(), width, height);
    return raster;
}

struct Difference {
    int largest = 0;  // of one channel, 0 to 255
    int pixels = 0;   // that differ by more than a few levels
    long inkA = 0;    // the alpha drawn, summed
    long inkB = 0;
};

// Both surfaces must have the same size and format, because the width, height and stride are read
// from the first and applied to both.
Difference Compare(cairo_surface_t* a, cairo_surface_t* b) {
    // Cairo may still hold drawing back; flushing is required before the pixels are read directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    Difference difference;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int most = 0;
            for (int channel = 0; channel < 4; ++channel) {
                // Rows are stride bytes apart, which can be more than width * 4, and a pixel takes
                // four bytes.
                const int at = y * stride + x * 4 + channel;
                most = std::max(most, std::abs(pa[at] - pb[at]));
            }
            difference.largest = std::max(difference.largest, most);
            difference.pixels += most > 8 ? 1 : 0;
            // Byte 3 is the alpha on a little-endian machine, since ARGB32 keeps alpha in the top
            // byte of a native 32-bit word.
            difference.inkA += pa[y * stride + x * 4 + 3];
            difference.inkB += pb[y * stride + x * 4 + 3];
        }
    }
    return difference;
}

struct Case {
    const char* what;
    bool marker;
    char32_t codePoint;
    int width;
    int height;
};

class GlyphPictureTest : public ::testing::TestWithParam<Case> {};

TEST_P(GlyphPictureTest, DrawsWhatLibrsvgDrawsFromItsDocument) {
    const Case& c = GetParam();
    const GlyphPicture picture =
        c.marker ? GlyphPicture::Marker(kFamily, c.codePoint, {0.83f, 0.18f, 0.18f, 1})
                 : GlyphPicture::Icon(kFamily, c.codePoint);
    // The document keeps one size whatever the case asks for, so librsvg has to scale it to the
    // box, just as Paint must fit its own drawing.
    const std::string svg = picture.Svg(96, c.marker ? 128 : 96);
    const CairoSurfacePtr expected = ByLibrsvg(svg, c.width, c.height);
    const CairoSurfacePtr drawn = Painted(picture, c.width, c.height);
    const Difference difference = Compare(expected.get(), drawn.get());
    // Two blank rasters would agree perfectly, so the comparison means something only if librsvg
    // drew some ink.
    ASSERT_GT(difference.inkA, 0) << "the glyph draws";
    // The same shape in the same place: the edges may round apart by a
    // level or two, an outline drawn elsewhere or at another size by far more.
    EXPECT_LE(difference.largest, 40) << c.what;
    // At most one pixel in a hundred may differ by more than 8 levels: 9 of the 900 in a 30 by 30
    // icon. The ink check below catches a small change spread over many pixels, such as a slightly
    // bolder outline.
    EXPECT_LE(difference.pixels, c.width * c.height / 100) << c.what;
    EXPECT_NEAR(static_cast<double>(difference.inkB), static_cast<double>(difference.inkA),
                difference.inkA * 0.01)
        << c.what;
}

INSTANTIATE_TEST_SUITE_P(IconsAndPins, GlyphPictureTest,
                         ::testing::Values(Case{"fire icon, small", false, 0xF238, 30, 30},
                                           Case{"fire icon", false, 0xF238, 64, 64},
                                           Case{"car icon, large", false, 0xF1B0, 256, 256},
                                           Case{"icon in a wide box", false, 0xF1B0, 90, 45},
                                           Case{"pin", true, 0xF238, 48, 64},
                                           Case{"pin, large", true, 0xF1B0, 96, 128},
                                           Case{"pin in a square", true, 0xF1B0, 64, 64}));

TEST(GlyphPictureDocumentTest, HoldsItsSizeAndItsGlyph) {
    const std::string svg = GlyphPicture::Marker(kFamily, 0xF238, {1, 0, 0, 1}).Svg(96, 128);
    engine::GObjectPtr<RsvgHandle> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr));
    ASSERT_TRUE(handle) << svg;
    double width = 0;
    double height = 0;
    // Succeeds only if the document states a size that converts to pixels; a bare view box would
    // not do.
    ASSERT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height));
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 128);
    // The glyph is written as a hexadecimal character reference, and the colour's 0 to 1 channels
    // as two hex digits each, so {1, 0, 0} becomes FF0000.
    EXPECT_NE(svg.find("&#xF238;"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#FF0000\""), std::string::npos);
}

}  // namespace
}  // namespace halden
