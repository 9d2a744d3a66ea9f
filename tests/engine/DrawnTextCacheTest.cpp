// Layouts kept between frames while a text's look holds, made again when it
// changes, dropped when a frame does not draw them.
#include <gtest/gtest.h>

#include "engine/DrawnTextCache.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/TextLayout.h"

namespace halden::engine {
namespace {

// Checks which Pango layouts a cache keeps for text components from frame to frame. Asking for a
// layout counts as drawing the text, and a sweep ends the frame, dropping what was not asked for
// since the previous sweep. The tests compare layout pointers, layout contents and the number of
// entries.
class DrawnTextCacheTest : public ::testing::Test {
  protected:
    DrawnTextCacheTest() { text.SetText("Occurrences"); }

    // Configured inside the initialiser, because the cache declared next takes the context as soon
    // as it is built.
    GObjectPtr<PangoContext> context{[] {
        PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
        TextLayout::Configure(created);
        return created;
    }()};
    DrawnTextCache cache{context.get()};
    Scene scene;
    Text& text = scene.Root().CreateChild("Label").AddComponent<Text>();
};

TEST_F(DrawnTextCacheTest, AnUnchangedTextKeepsItsLayoutAcrossFrames) {
    PangoLayout* first = cache.LayoutFor(text, 300);
    cache.Sweep();
    // The same pointer means that the layout was reused across the sweep and not made again.
    EXPECT_EQ(cache.LayoutFor(text, 300), first);
    EXPECT_STREQ(pango_layout_get_text(first), "Occurrences");
}

TEST_F(DrawnTextCacheTest, ANewLookMakesANewLayout) {
    cache.LayoutFor(text, 300);
    text.SetText("Contacts");
    EXPECT_STREQ(pango_layout_get_text(cache.LayoutFor(text, 300)), "Contacts");
    const Vector2 narrow = TextLayout::SizeOf(cache.LayoutFor(text, 300));
    text.SetFontSize(72);
    EXPECT_GT(TextLayout::SizeOf(cache.LayoutFor(text, 300)).y, narrow.y);
    text.SetColor(Color{1, 0, 0, 1});
    PangoLayout* red = cache.LayoutFor(text, 300);
    PangoAttrIterator* it = pango_attr_list_get_iterator(pango_layout_get_attributes(red));
    // Pango returns the base attribute; a colour attribute begins with that base, so the cast is
    // valid for the foreground type. The iterator starts at the first range of the text.
    const auto* foreground =
        reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND));
    ASSERT_NE(foreground, nullptr);
    // Pango colour channels have 16 bits, so a full 1.0 becomes 65535.
    EXPECT_EQ(foreground->color.red, 65535);
    EXPECT_EQ(foreground->color.green, 0);
    pango_attr_iterator_destroy(it);
    // Four looks were asked for with no sweep between them, yet one entry is left: a new look
    // replaces the text's old layout.
    EXPECT_EQ(cache.Size(), 1u);
}

TEST_F(DrawnTextCacheTest, LayoutsNotDrawnInAFrameGo) {
    RichText& other = scene.Root().CreateChild("Other").AddComponent<RichText>();
    other.SetText("<b>x</b>");
    cache.LayoutFor(text, 300);
    cache.LayoutFor(other, 300);
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 2u);
    // Only the other text is asked for after the first sweep, so the second one drops the label's
    // layout.
    cache.LayoutFor(other, 300);
    cache.Sweep();
    EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace halden::engine
