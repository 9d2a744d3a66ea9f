// An icon-font glyph as a picture: alone on a square, or in the head of a
// map pin. It is both an SVG document (the file other code reads it from)
// and a Cairo drawing of the same picture, which the app draws its rasters
// with: Pango lays the glyph out in the app's own font map, so a start does
// not bring up librsvg's text machinery only to draw icons. The drawing
// follows librsvg's way with such a document (the outline of the laid-out
// glyph filled, unhinted, anchored at the middle of its advance on its
// baseline), so the two give the same pixels but at the edge of a glyph.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>

#include "engine/Color.h"

namespace halden {

class GlyphPicture {
  public:
    // Names the way Paint draws; it changes whenever Paint would draw other
    // pixels, so rasters kept from an earlier way are not taken for its own.
    static constexpr const char* kDrawing = "glyph-outline-1";

    // A glyph alone, filling its em box.
    static GlyphPicture Icon(std::string family, char32_t codePoint);
    // A pin whose point is the bottom centre, the glyph in its head.
    static GlyphPicture Marker(std::string family, char32_t codePoint, const engine::Color& pin);

    // The document, `width` × `height` pixels.
    std::string Svg(int width, int height) const;
    // The picture into (0, 0, width, height) of the current user space.
    void Paint(cairo_t* cr, double width, double height) const;

  private:
    GlyphPicture(std::string family, char32_t codePoint, int viewHeight, int size, int baseline,
                 std::optional<engine::Color> pin);
    void PaintPin(cairo_t* cr) const;
    void PaintGlyph(cairo_t* cr) const;

    std::string family_;
    char32_t codePoint_;
    int viewHeight_;  // in the units of the glyph's size; 24 wide
    int size_;
    int baseline_;
    std::optional<engine::Color> pin_;
};

}  // namespace halden
