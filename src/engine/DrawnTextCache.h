// The Pango layouts the renderer draws texts with, kept from frame to frame
// while a text and its look stay the same, so an animated screen does not
// shape its texts again in every frame. Layouts not drawn in a frame go.
#pragma once

#include <pango/pangocairo.h>

#include <string>
#include <unordered_map>

#include "engine/Color.h"
#include "engine/GObjectPtr.h"
#include "engine/Text.h"
#include "engine/Weak.h"

namespace halden::engine {

class DrawnTextCache {
  public:
    explicit DrawnTextCache(PangoContext* context) : context_(context) {}

    // The layout of the text at `width`, with its colour for spans that have
    // none; valid until the next Sweep.
    PangoLayout* LayoutFor(const Text& text, float width);
    // Keeps the text's layout, if there is one, past this frame's Sweep.
    void Hold(const Text& text);
    // Ends a frame: drops the layouts it did not ask for.
    void Sweep();
    size_t Size() const { return entries_.size(); }

  private:
    struct Look {
        std::string markup;
        std::string family;
        int size = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::UpperLeft;
        TextWrap wrap = TextWrap::Wrap;
        float width = 0;
        Color color;
        bool operator==(const Look&) const = default;
    };
    struct Entry {
        Weak<const Text> owner;
        Look look;
        GObjectPtr<PangoLayout> layout;
        bool used = false;
    };

    PangoContext* context_;
    std::unordered_map<const Text*, Entry> entries_;
};

}  // namespace halden::engine
