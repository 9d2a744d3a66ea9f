// Texts as Pango layouts, measured and drawn alike.
#include "engine/TextLayout.h"

#include <string>
#include <unordered_map>

#include "engine/PangoMarkup.h"
#include "engine/Text.h"

namespace halden::engine {

namespace {

// Builds a Pango layout from a Text and reads sizes, drawing origins and tap positions back from
// it. Create sets font, content, alignment and wrap width in that order; Measure runs it on the
// shared context and remembers the size. Origin and IndexAt both start from SizeOf, so a tap is
// resolved against the same offset Origin gives for drawing. A context passed to Create needs
// Configure first, or its sizes can differ from the measured ones.
PangoAlignment AlignmentOf(TextAnchor anchor) {
    const float fraction = HorizontalFraction(anchor);
    if (fraction == 0) {
        return PANGO_ALIGN_LEFT;
    }
    return fraction == 1 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_CENTER;
}

void SetFont(PangoLayout* layout, const Text& text) {
    FontDescriptionPtr font(pango_font_description_new());
    pango_font_description_set_family(font.get(), text.FontFamily().c_str());
    const FontStyle style = text.Style();
    const bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
    pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Absolute sizes are in Pango units and ignore the context's resolution: size 36 becomes 36 *
    // 1024 = 36864.
    pango_font_description_set_absolute_size(font.get(), text.FontSize() * double{PANGO_SCALE});
    pango_layout_set_font_description(layout, font.get());
}

}  // namespace

void TextLayout::Configure(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // The context keeps its own copy of the options, so they are destroyed right after.
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    // With rounding on, glyphs would snap to whole units and line widths would no longer scale
    // evenly.
    pango_context_set_round_glyph_positions(context, FALSE);
}

PangoContext* TextLayout::MeasureContext() {
    // Created and configured once, on first use, then kept for the life of the process.
    static PangoContext* const context = [] {
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        Configure(created);
        return created;
    }();
    return context;
}

GObjectPtr<PangoLayout> TextLayout::Create(const Text& text, float width, PangoContext* context) {
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    SetFont(layout.get(), text);
    const std::string markup = text.ToPangoMarkup();
    // Pango leaves the layout's text unset when markup fails to parse, so bad markup falls back to
    // the plain text, without its inline styles.
    if (PangoMarkup::IsValid(markup)) {
        pango_layout_set_markup(layout.get(), markup.c_str(), static_cast<int>(markup.size()));
    } else {
        const std::string plain = text.PlainText();
        pango_layout_set_text(layout.get(), plain.c_str(), static_cast<int>(plain.size()));
    }
    pango_layout_set_alignment(layout.get(), AlignmentOf(text.Alignment()));
    // Otherwise the width stays at Pango's default of -1, which Origin reads as unwrapped. A width
    // of 0 still wraps.
    if (text.Wrap() == TextWrap::Wrap && width >= 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
        // Breaks inside a word only when the word alone is wider than the line.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    return layout;
}

Vector2 TextLayout::Measure(const Text& text, float width) {
    constexpr size_t kRemembered = 8192;
    static std::unordered_map<std::string, Vector2> sizes;
    const bool wraps = text.Wrap() == TextWrap::Wrap && width >= 0;
    // Every unwrapped text uses -1 whatever width was asked, so those calls share one entry.
    // Roboto at 36, normal, upper left, unwrapped gives "Roboto", a NUL, "36/0/0/-1.000000", a
    // NUL, then the markup.
    std::string key = text.FontFamily();
    key += '\0' + std::to_string(text.FontSize()) + '/' +
           std::to_string(static_cast<int>(text.Style())) + '/' +
           std::to_string(static_cast<int>(text.Alignment())) + '/' +
           std::to_string(wraps ? width : -1.0f) + '\0' + text.ToPangoMarkup();
    if (const auto it = sizes.find(key); it != sizes.end()) {
        return it->second;
    }
    // Emptied whole before the insertion, so the map never exceeds kRemembered entries; dropped
    // texts are simply measured again.
    if (sizes.size() >= kRemembered) {
        sizes.clear();
    }
    const Vector2 size = SizeOf(Create(text, width).get());
    sizes.emplace(std::move(key), size);
    return size;
}

// Pango already aligns a wrapped layout within its width, so x is shifted only for unwrapped text:
// 80 wide, centred in 200, starts at 60. Text larger than the rectangle gets a negative offset
// unless aligned left or top.
Vector2 TextLayout::Origin(const Text& text, PangoLayout* layout, Vector2 rectSize) {
    const Vector2 size = SizeOf(layout);
    const bool wrapped = pango_layout_get_width(layout) >= 0;
    return {wrapped ? 0 : (rectSize.x - size.x) * HorizontalFraction(text.Alignment()),
            (rectSize.y - size.y) * VerticalFraction(text.Alignment())};
}

int TextLayout::IndexAt(const Text& text, PangoLayout* layout, Vector2 rectSize, Vector2 point) {
    const Vector2 origin = Origin(text, layout, rectSize);
    int index = 0;
    int trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>((point.x - origin.x) * PANGO_SCALE),
                             static_cast<int>((point.y - origin.y) * PANGO_SCALE), &index,
                             &trailing);
    const char* shown = pango_layout_get_text(layout);
    const char* at = shown + index;
    // The index is in bytes but trailing counts characters, so each step skips a whole UTF-8
    // sequence: past a two-byte character at 0, the result is 2. The loop stops at the closing
    // NUL.
    for (; trailing > 0 && *at; --trailing) {
        at = g_utf8_next_char(at);
    }
    return static_cast<int>(at - shown);
}

Vector2 TextLayout::SizeOf(PangoLayout* layout) {
    PangoRectangle logical;
    // The logical rectangle includes line height and spacing, not just inked pixels.
    pango_layout_get_extents(layout, nullptr, &logical);
    return {static_cast<float>(logical.width) / PANGO_SCALE,
            static_cast<float>(logical.height) / PANGO_SCALE};
}

}  // namespace halden::engine

// Fontconfig keeps the font lists it loads for the life of the process, in a
// form the leak checker cannot follow; under the sanitizers it is told so.
// Elsewhere the function is never called.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
