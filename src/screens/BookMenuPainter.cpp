// The booklets' pictures, written as SVG through Cairo and Pango.
#include "screens/BookMenuPainter.h"

#include <cairo-svg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "engine/GObjectPtr.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"
#include "text/EnumNames.h"

namespace halden {

namespace {

using engine::Color;
using engine::FontStyle;
using engine::TextAnchor;
using TextBox = BookMenuPainter::TextBox;

// The layout is fixed in units of the 1000 by 1414 page. A page stacks a band from 0 to 270,
// advice from 310 to 1280 and a footer from 1310. The text functions and the shape functions place
// things from these same values, so a change here moves a text and its shape together.
constexpr float kW = BookMenuPainter::kPageWidth;
constexpr float kH = BookMenuPainter::kPageHeight;
constexpr float kCorner = 36;
constexpr float kBandHeight = 270;
constexpr float kItemsTop = 310;
constexpr float kItemsBottom = 1280;
constexpr float kFooterTop = 1310;
constexpr Color kInk{0.13f, 0.15f, 0.18f, 1};
constexpr Color kMuted{0.42f, 0.45f, 0.50f, 1};
constexpr Color kEmergency{0.80f, 0.10f, 0.12f, 1};
constexpr Color kWhite = Color::White();

// g_unichar_to_utf8 writes at most six bytes and no terminating zero, so the string takes its
// length from the returned count.
std::string Utf8(char32_t c) {
    char bytes[6];
    return std::string(bytes, static_cast<size_t>(g_unichar_to_utf8(c, bytes)));
}

// The box is a square whose side is also the font size, with the pictogram in its middle. The
// centre is therefore x + size / 2, y + size / 2, and that is the point the circles of CoverShapes
// and PageShapes are drawn around.
TextBox Glyph(char32_t glyph, float x, float y, float size, const Color& color) {
    return {Utf8(glyph),
            x,
            y,
            size,
            size,
            static_cast<int>(size),
            FontStyle::Normal,
            TextAnchor::MiddleCenter,
            color,
            true};
}

void CoverTexts(const BookMenuContent::Booklet& booklet, const BookMenuPainter::Lookup& lookup,
                std::vector<TextBox>& texts) {
    // A square of 340 at 330, 390 has its centre at 500, 560, the centre of the large circle in
    // CoverShapes. Move both or neither.
    texts.push_back(Glyph(booklet.coverGlyph, 330, 390, 340, kWhite));
    texts.push_back({lookup(BookMenuContent::CoverTitleKey(booklet.type)), 60, 860, 880, 260, 84,
                     FontStyle::Bold, TextAnchor::MiddleCenter, kWhite});
    texts.push_back({lookup(BookMenuContent::kSubtitleKey), 80, 1130, 840, 130, 42,
                     FontStyle::Normal, TextAnchor::UpperCenter, kWhite});
    texts.push_back(
        {"Halden", 60, 1300, 400, 70, 40, FontStyle::Bold, TextAnchor::MiddleLeft, kWhite});
    texts.push_back({lookup(BookMenuContent::kEmergencyKey), 440, 1300, 500, 70, 40,
                     FontStyle::Bold, TextAnchor::MiddleRight, kWhite});
}

// The 970 units between kItemsTop and kItemsBottom are shared equally: five pieces of advice get
// 194 each. A page without advice divides by zero and yields infinity, which neither caller uses
// because their loops over the items do not run.
float ItemSlot(const BookMenuContent::Page& page) {
    return (kItemsBottom - kItemsTop) / static_cast<float>(page.items.size());
}

// Pages count from 1 while the vector counts from 0. A page outside the booklet, 0 included, makes
// at() throw std::out_of_range.
void PageTexts(const BookMenuContent::Booklet& booklet, int page,
               const BookMenuPainter::Lookup& lookup, std::vector<TextBox>& texts) {
    const BookMenuContent::Page& content = booklet.pages.at(static_cast<size_t>(page - 1));
    // Centred at 125, 135, in the middle of the pale circle PageShapes draws on the band.
    texts.push_back(Glyph(content.glyph, 50, 60, 150, kWhite));
    texts.push_back({lookup(BookMenuContent::PageTitleKey(booklet.type, page)), 230, 30, 720, 210,
                     56, FontStyle::Bold, TextAnchor::MiddleLeft, kWhite});
    const float slot = ItemSlot(content);
    for (size_t i = 0; i < content.items.size(); ++i) {
        // PageShapes computes the same top for its circle and separator. With five items the
        // second starts at 310 + 194 = 504, and its pictogram is centred at 110, 579, on its
        // circle.
        const float top = kItemsTop + slot * static_cast<float>(i);
        texts.push_back(Glyph(content.items[i], 70, top + 35, 80, booklet.color));
        // The text starts 10 below the top of its slot and is 30 shorter than the slot, so it ends
        // 20 above the next one. The separator lies 12 above the next slot, which leaves 8 units
        // between the text box and the line.
        texts.push_back(
            {lookup(BookMenuContent::ItemKey(booklet.type, page, static_cast<int>(i) + 1)), 200,
             top + 10, 760, slot - 30, 46, FontStyle::Normal, TextAnchor::UpperLeft, kInk});
    }
    const std::string count = std::to_string(page) + " / " + std::to_string(booklet.pages.size());
    texts.push_back({"Halden  ·  " + count, 60, kFooterTop + 10, 500, 60, 30, FontStyle::Normal,
                     TextAnchor::MiddleLeft, kMuted});
    texts.push_back({lookup(BookMenuContent::kEmergencyKey), 440, kFooterTop + 10, 500, 60, 34,
                     FontStyle::Bold, TextAnchor::MiddleRight, kEmergency});
}

void SetColor(cairo_t* cr, const Color& color, float alpha = 1) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a * alpha);
}

// Only the path is built; the caller fills, clips or strokes it. Cairo's y axis points down, so
// the arcs run clockwise from the top right corner, cairo_arc joins each to the last with a
// straight side, and closing the path adds the top edge.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    constexpr double kQuarter = std::numbers::pi / 2;
    // Without a new sub-path, cairo_arc would draw a line from any current point to the start of
    // the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kQuarter);
    cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2 * kQuarter);
    cairo_arc(cr, x + r, y + r, r, 2 * kQuarter, 3 * kQuarter);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
}

// Two soft waves across the bottom of a cover.
void Waves(cairo_t* cr) {
    // The bands start at 1180 and 1240. Each is filled with white at 0.10 down to the bottom edge,
    // so where they overlap the white adds up to 0.19.
    for (int band = 0; band < 2; ++band) {
        const double base = 1180 + band * 60.0;
        cairo_move_to(cr, 0, base);
        // Each step ends a wave 250 units wide, its control points 40 above and 40 below the base
        // at mid-width. The step at 0 starts and ends on the left edge and bulges outside the
        // page, where the clip of CoverShapes cuts it off.
        for (int i = 0; i <= 4; ++i) {
            const double x = i * kW / 4.0;
            cairo_curve_to(cr, x - kW / 8.0, base - 40, x - kW / 8.0, base + 40, x, base);
        }
        cairo_line_to(cr, kW, kH);
        cairo_line_to(cr, 0, kH);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
        cairo_fill(cr);
    }
}

void CoverShapes(cairo_t* cr, const BookMenuContent::Booklet& booklet) {
    RoundedRect(cr, 0, 0, kW, kH, kCorner);
    SetColor(cr, booklet.color);
    // The fill keeps the path because the clip below uses the same outline. The clip holds the
    // corner circle, which reaches to x 1050 and y -40, and the waves inside the rounded corners;
    // cairo_restore lifts it again.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Circle(cr, 500, 560, 290);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
    Circle(cr, 880, 130, 170);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    Waves(cr);
    cairo_restore(cr);
}

void PageShapes(cairo_t* cr, const BookMenuContent::Booklet& booklet, int page) {
    // The outline is inset by 3, half the width of the border stroked at the end, so the 6 unit
    // line lies wholly on the page.
    RoundedRect(cr, 3, 3, kW - 6, kH - 6, kCorner);
    SetColor(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, kW, kBandHeight);
    SetColor(cr, booklet.color);
    cairo_fill(cr);
    Circle(cr, 125, 135, 100);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    const BookMenuContent::Page& content = booklet.pages.at(static_cast<size_t>(page - 1));
    const float slot = ItemSlot(content);
    for (size_t i = 0; i < content.items.size(); ++i) {
        const double top = kItemsTop + slot * static_cast<double>(i);
        Circle(cr, 110, top + 75, 66);
        SetColor(cr, booklet.color, 0.14f);
        cairo_fill(cr);
        // A separator stands between two items, so the first one, right under the band, gets none.
        if (i > 0) {
            cairo_rectangle(cr, 200, top - 12, 760, 3);
            SetColor(cr, kMuted, 0.25f);
            cairo_fill(cr);
        }
    }
    cairo_rectangle(cr, 60, kFooterTop, kW - 120, 3);
    SetColor(cr, booklet.color);
    cairo_fill(cr);
    cairo_restore(cr);
    // The clip consumed the first outline, so it is built again. The border is stroked after the
    // restore: under the clip its outer half would be cut away, and drawn earlier it would be
    // covered by the band.
    RoundedRect(cr, 3, 3, kW - 6, kH - 6, kCorner);
    cairo_set_line_width(cr, 6);
    SetColor(cr, booklet.color);
    cairo_stroke(cr);
}

// The look comes from Describe, as in Fits, so a text is drawn with the font and size it was
// measured with. Describe leaves the colour out, and it is set on the Cairo context here.
void DrawText(cairo_t* cr, PangoContext* context, const TextBox& box) {
    engine::Text text;
    BookMenuPainter::Describe(box, text);
    engine::GObjectPtr<PangoLayout> layout = engine::TextLayout::Create(text, box.width, context);
    const engine::Vector2 origin =
        engine::TextLayout::Origin(text, layout.get(), {box.width, box.height});
    SetColor(cr, box.color);
    // Pango draws a layout from its top left corner, so the offset from Origin is added to the
    // corner of the box.
    cairo_move_to(cr, box.x + origin.x, box.y + origin.y);
    pango_cairo_show_layout(cr, layout.get());
}

// Cairo's write callback for the SVG stream; the closure is the string Paint passes in. The
// document may arrive in several pieces, so each is appended.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Written whole under another name and then moved over the old picture, so
// the sprite cache never reads a half-written one. The cache is only a copy:
// a picture that cannot be stored is logged and shows as nothing, and the
// next drawing tries again.
void KeepFile(const std::filesystem::path& file, const std::string& svg) {
    std::error_code error;
    // The error is not looked at here: if the folder is missing afterwards, opening the file fails
    // and the check below reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    // The temporary file stands in the same folder, since a rename cannot move a file to another
    // file system.
    const std::filesystem::path temporary = file.string() + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << svg;
    // Closing writes out what is still buffered, so a full disk shows in the stream's state before
    // the old picture is replaced.
    out.close();
    if (out) {
        std::filesystem::rename(temporary, file, error);
    }
    if (!out || error) {
        std::filesystem::remove(temporary, error);
        engine::Log::Warning("The booklet picture " + file.string() + " could not be stored");
    }
}

}  // namespace

// Every lookup happens during this call, on the caller's thread; Paint later needs only the boxes.
// They are drawn in the order of the vector.
std::vector<TextBox> BookMenuPainter::Texts(const BookMenuContent::Booklet& booklet, int page,
                                            const Lookup& lookup) {
    std::vector<TextBox> texts;
    if (page == 0) {
        CoverTexts(booklet, lookup, texts);
    } else {
        PageTexts(booklet, page, lookup, texts);
    }
    return texts;
}

void BookMenuPainter::Describe(const TextBox& box, engine::Text& text) {
    text.SetText(box.text);
    text.SetFontSize(box.size);
    text.SetStyle(box.style);
    text.SetAlignment(box.alignment);
    text.SetFontFamily(box.icon ? engine::Text::kIconFont : engine::Text::kDefaultFont);
}

// The wrapped text is measured first, then each word by itself. A word too long for a line may be
// split by the wrapping and pass the first test, which is why the second one exists. An empty text
// has no words to check.
bool BookMenuPainter::Fits(const TextBox& box) {
    engine::Text text;
    Describe(box, text);
    const engine::GObjectPtr<PangoLayout> wrapped = engine::TextLayout::Create(text, box.width);
    const engine::Vector2 size = engine::TextLayout::SizeOf(wrapped.get());
    if (size.y > box.height || size.x > box.width) {
        return false;
    }
    std::istringstream words(box.text);
    for (std::string word; words >> word;) {
        text.SetText(word);
        // A width of -1 means no wrapping in Pango, so the word is measured at its full length.
        // The font and size set by Describe still apply.
        const engine::GObjectPtr<PangoLayout> alone = engine::TextLayout::Create(text, -1);
        if (engine::TextLayout::SizeOf(alone.get()).x > box.width) {
            return false;
        }
    }
    return true;
}

// Page 0 gives BookCover_ and the member, page 3 gives BookPage_, the member and _3. The name has
// no language in it, so a picture painted in another language replaces the file.
std::string BookMenuPainter::PictureName(API::PanfletType type, int page) {
    const std::string member(NameOf(type));
    return page == 0 ? "BookCover_" + member : "BookPage_" + member + "_" + std::to_string(page);
}

engine::Sprite BookMenuPainter::Paint(const BookMenuContent::Booklet& booklet, int page,
                                      const std::filesystem::path& folder,
                                      const std::vector<TextBox>& texts) {
    // Declared before the surface and so destroyed after it, because the surface writes into this
    // string until it is finished.
    std::string svg;
    engine::CairoSurfacePtr surface(cairo_svg_surface_create_for_stream(AppendTo, &svg, kW, kH));
    // With plain user units the document measures 1000 by 1414, the same numbers the sprite
    // carries.
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_USER);
    engine::CairoPtr cr(cairo_create(surface.get()));
    if (page == 0) {
        CoverShapes(cr.get(), booklet);
    } else {
        PageShapes(cr.get(), booklet, page);
    }
    engine::GObjectPtr<PangoContext> context(pango_cairo_create_context(cr.get()));
    engine::TextLayout::Configure(context.get());
    for (const TextBox& box : texts) {
        DrawText(cr.get(), context.get(), box);
    }
    cr.reset();
    // Finishing writes the rest of the document through AppendTo. Only then is the string complete
    // and the status final, so storing comes after it.
    cairo_surface_finish(surface.get());
    // The sprite is returned even when drawing or storing fails; its path may then lead to no file
    // or to an earlier picture.
    engine::Sprite sprite = Stored(booklet.type, page, folder);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        engine::Log::Warning("The booklet picture " + sprite.name + " could not be drawn");
    } else {
        KeepFile(sprite.path, svg);
    }
    return sprite;
}

// Only the name and path are put together; the disk is not touched, so the result does not tell
// whether the picture exists.
engine::Sprite BookMenuPainter::Stored(API::PanfletType type, int page,
                                       const std::filesystem::path& folder) {
    const std::string name = PictureName(type, page);
    return {name, (folder / (name + ".svg")).string(), static_cast<int>(kW), static_cast<int>(kH)};
}

}  // namespace halden
