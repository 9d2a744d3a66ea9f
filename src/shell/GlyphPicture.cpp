// Icon-font glyphs as SVG documents and as Cairo drawings of the same.
#include "shell/GlyphPicture.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/GObjectPtr.h"
#include "engine/TextLayout.h"

namespace halden {
namespace {

// The width of the view box, in the units of the glyph's size.
constexpr int kViewWidth = 24;

// The pin's outline in the view box: a start point, then cubic curves of
// three points each.
constexpr std::array<double, 26> kPin = {12,   0.5, 5.6,  0.5, 0.5,  5.6, 0.5,  12,   0.5,
                                         20.5, 12,  31.5, 12,  31.5, 12,  31.5, 23.5, 20.5,
                                         23.5, 12,  23.5, 5.6, 18.4, 0.5, 12,   0.5};

// Shortest form, and never a locale's decimal comma.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string PinPath() {
    std::string path = "M " + Number(kPin[0]) + " " + Number(kPin[1]);
    for (size_t at = 2; at < kPin.size(); at += 2) {
        path += ((at - 2) % 6 == 0 ? " C " : " ") + Number(kPin[at]) + " " + Number(kPin[at + 1]);
    }
    return path + " Z";
}

long Channel(float value) {
    return std::lround(value * 255);
}

std::string HexOf(const engine::Color& color) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02lX%02lX%02lX", Channel(color.r), Channel(color.g),
                  Channel(color.b));
    return hex;
}

// The colour as the document says it, to the same 8 bits a channel.
void SetSource(cairo_t* cr, const engine::Color& color) {
    cairo_set_source_rgb(cr, Channel(color.r) / 255.0, Channel(color.g) / 255.0,
                         Channel(color.b) / 255.0);
}

// Glyphs are laid out at their size in the view box, whatever the scale
// they are drawn at: unhinted, the outline is the same, and the font is
// opened once for every size of raster. Pango's objects belong to one
// thread, so each drawing thread has its own.
PangoContext* GlyphContext() {
    thread_local const engine::GObjectPtr<PangoContext> context = [] {
        engine::GObjectPtr<PangoContext> made(
            pango_font_map_create_context(pango_cairo_font_map_get_default()));
        engine::TextLayout::Configure(made.get());
        return made;
    }();
    return context.get();
}

}  // namespace

GlyphPicture::GlyphPicture(std::string family, char32_t codePoint, int viewHeight, int size,
                           int baseline, std::optional<engine::Color> pin)
    : family_(std::move(family)),
      codePoint_(codePoint),
      viewHeight_(viewHeight),
      size_(size),
      baseline_(baseline),
      pin_(pin) {}

// The icon font's glyphs sit on a baseline at 7/8 of their em box.
GlyphPicture GlyphPicture::Icon(std::string family, char32_t codePoint) {
    return GlyphPicture(std::move(family), codePoint, 24, 24, 24 * 7 / 8, std::nullopt);
}

GlyphPicture GlyphPicture::Marker(std::string family, char32_t codePoint,
                                  const engine::Color& pin) {
    return GlyphPicture(std::move(family), codePoint, 32, 16, 4 + 16 * 7 / 8, pin);
}

std::string GlyphPicture::Svg(int width, int height) const {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(kViewWidth) + " " + std::to_string(viewHeight_) + "\">";
    if (pin_) {
        svg += "<path d=\"" + PinPath() + "\" fill=\"" + HexOf(*pin_) +
               "\" stroke=\"#FFFFFF\" stroke-width=\"1\"/>";
    }
    // White, so an image's colour tints it.
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "&#x%X;", static_cast<unsigned>(codePoint_));
    return svg + "<text x=\"" + std::to_string(kViewWidth / 2) + "\" y=\"" +
           std::to_string(baseline_) + "\" font-family=\"" + family_ + "\" font-size=\"" +
           std::to_string(size_) + "\" text-anchor=\"middle\" fill=\"#FFFFFF\">" + codePoint +
           "</text></svg>\n";
}

// The view box fitted whole and centred, as an SVG document's is by default.
void GlyphPicture::Paint(cairo_t* cr, double width, double height) const {
    const double scale = std::min(width / kViewWidth, height / viewHeight_);
    cairo_save(cr);
    cairo_translate(cr, (width - kViewWidth * scale) / 2, (height - viewHeight_ * scale) / 2);
    cairo_scale(cr, scale, scale);
    if (pin_) {
        PaintPin(cr);
    }
    PaintGlyph(cr);
    cairo_restore(cr);
}

void GlyphPicture::PaintPin(cairo_t* cr) const {
    cairo_new_path(cr);
    cairo_move_to(cr, kPin[0], kPin[1]);
    for (size_t at = 2; at + 6 <= kPin.size(); at += 6) {
        cairo_curve_to(cr, kPin[at], kPin[at + 1], kPin[at + 2], kPin[at + 3], kPin[at + 4],
                       kPin[at + 5]);
    }
    cairo_close_path(cr);
    SetSource(cr, *pin_);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void GlyphPicture::PaintGlyph(cairo_t* cr) const {
    const engine::GObjectPtr<PangoLayout> layout(pango_layout_new(GlyphContext()));
    const engine::FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), family_.c_str());
    pango_font_description_set_absolute_size(font.get(), size_ * double{PANGO_SCALE});
    pango_layout_set_font_description(layout.get(), font.get());
    char utf8[8];
    const int length = g_unichar_to_utf8(static_cast<gunichar>(codePoint_), utf8);
    pango_layout_set_text(layout.get(), utf8, length);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    // Anchored at the middle of its advance, on its baseline.
    cairo_move_to(cr, kViewWidth / 2.0 - logical.width / 2.0 / PANGO_SCALE,
                  baseline_ - pango_layout_get_baseline(layout.get()) / double{PANGO_SCALE});
    pango_cairo_layout_path(cr, layout.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

}  // namespace halden
