// Text measured through Pango: sizes follow the font, the width and the
// markup, and a layout drawn at any scale of the screen has the size that
// was measured.
#include <gtest/gtest.h>

#include <string>

#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace halden::engine {
namespace {

// Components are not copied: a measure of a text made for the question.
Vector2 SizeOf(const std::string& content, int size = 36, FontStyle style = FontStyle::Normal,
               float width = -1) {
    Text text;
    text.SetText(content);
    text.SetFontSize(size);
    text.SetStyle(style);
    return text.Measure(width);
}

TEST(TextLayoutTest, SizeFollowsTheFontSizeAndStyle) {
    const Vector2 small = SizeOf("Civil protection");
    const Vector2 large = SizeOf("Civil protection", 72);
    EXPECT_NEAR(large.x, 2 * small.x, 0.02f * small.x);
    EXPECT_NEAR(large.y, 2 * small.y, 0.02f * small.y);
    EXPECT_GT(SizeOf("Civil protection", 36, FontStyle::Bold).x, small.x);
    EXPECT_GT(SizeOf("Civil protection", 36, FontStyle::Italic).x, 0);
    EXPECT_EQ(SizeOf("Civil protection"), small);  // same content, same answer
    EXPECT_EQ(SizeOf(""), (Vector2{0, 0}));
}

TEST(TextLayoutTest, WrappingNeedsAWidthAndOverflowIgnoresIt) {
    const std::string words = "one two three four five six seven eight nine ten";
    Text text;
    text.SetText(words);
    const float line = text.Measure(-1).y;
    EXPECT_GT(text.Measure(200).y, 3 * line);
    EXPECT_LE(text.Measure(200).x, 200);
    text.SetWrap(TextWrap::Overflow);
    EXPECT_FLOAT_EQ(text.Measure(200).y, line);
}

TEST(TextLayoutTest, MarkupIsMeasuredAsDrawnAndPlainTextAsWritten) {
    RichText rich;
    rich.SetText("<b>bold</b>");
    const Vector2 bare = SizeOf("bold", 36, FontStyle::Bold);
    EXPECT_NEAR(rich.Measure(-1).x, bare.x, 0.01f);
    EXPECT_GT(SizeOf("<b>bold</b>").x, bare.x);  // a plain text shows its tags
    rich.SetText("<size=72>x</size>");
    EXPECT_NEAR(rich.Measure(-1).x, SizeOf("x", 72).x, 0.01f);
}

TEST(TextLayoutTest, LayoutsAtAnyScaleOfTheScreenKeepTheMeasuredSize) {
    Text text;
    text.SetText("Strong wind and heavy rain along the north shore, keep away from the sea");
    const Vector2 measured = text.Measure(500);
    for (const double scale : {0.4, 0.75, 1.0, 2.0}) {
        CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16));
        CairoPtr cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), scale, scale);
        GObjectPtr<PangoContext> context(pango_cairo_create_context(cr.get()));
        TextLayout::Configure(context.get());
        GObjectPtr<PangoLayout> layout = TextLayout::Create(text, 500, context.get());
        pango_cairo_update_layout(cr.get(), layout.get());
        const Vector2 drawn = TextLayout::SizeOf(layout.get());
        // Within a twentieth of a unit: Pango rounds to its own units at the device scale.
        EXPECT_NEAR(drawn.x, measured.x, 0.05f) << scale;
        EXPECT_NEAR(drawn.y, measured.y, 0.05f) << scale;
        EXPECT_EQ(pango_layout_get_line_count(layout.get()),
                  pango_layout_get_line_count(TextLayout::Create(text, 500).get()));
    }
}

}  // namespace
}  // namespace halden::engine
