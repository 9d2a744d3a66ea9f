// Layouts of drawn texts kept from frame to frame.
#include "engine/DrawnTextCache.h"

#include <algorithm>

#include "engine/TextLayout.h"

namespace halden::engine {

namespace {

// Spans without a colour of their own take this one; the markup's spans,
// inserted after, win where they have one.
void AddDefaultColor(PangoLayout* layout, const Color& color) {
    PangoAttrList* attributes = pango_layout_get_attributes(layout);
    // The layout's own list is only borrowed, so it gets an extra reference; a new list starts
    // with one. Either way the unref below balances exactly.
    PangoAttrList* list = attributes ? pango_attr_list_ref(attributes) : pango_attr_list_new();
    const auto channel = [](float v) {
        // The clamp keeps a value such as 1.2 from overflowing 16 bits; 0.5 becomes 32767.
        return static_cast<guint16>(std::clamp(v, 0.0f, 1.0f) * 65535);
    };
    pango_attr_list_insert_before(
        list, pango_attr_foreground_new(channel(color.r), channel(color.g), channel(color.b)));
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
}

}  // namespace

PangoLayout* DrawnTextCache::LayoutFor(const Text& text, float width) {
    Look look{text.ToPangoMarkup(), text.FontFamily(), text.FontSize(), text.Style(),
              text.Alignment(),     text.Wrap(),       width,           text.GetColor()};
    Entry& entry = entries_[&text];
    // The key is an address, which a new text can take over from a destroyed one, so the weak
    // owner must match as well as the look.
    if (entry.owner.Get() != &text || !(entry.look == look)) {
        entry.layout = TextLayout::Create(text, width, context_);
        AddDefaultColor(entry.layout.get(), look.color);
        entry.owner = Weak<const Text>(&text);
        // Moved last, since the colour above is still read from it.
        entry.look = std::move(look);
    }
    entry.used = true;
    return entry.layout.get();
}

void DrawnTextCache::Hold(const Text& text) {
    if (const auto it = entries_.find(&text); it != entries_.end()) {
        it->second.used = true;
    }
}

void DrawnTextCache::Sweep() {
    // Goes before the marks are reset, or every entry would be dropped.
    std::erase_if(entries_, [](const auto& pair) { return !pair.second.used; });
    for (auto& [text, entry] : entries_) {
        entry.used = false;
    }
}

}  // namespace halden::engine
