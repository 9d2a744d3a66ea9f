// The one place a Text becomes a Pango layout, for measuring and for
// drawing alike, so measured and drawn text agree. Contexts count 72 units
// an inch (a point is a reference unit) and use unhinted metrics, so a
// layout has the same size at every scale of the screen.
#pragma once

#include <pango/pangocairo.h>

#include "engine/GObjectPtr.h"
#include "engine/Vector2.h"

namespace halden::engine {

class Text;

class TextLayout {
  public:
    // The context measurements use.
    static PangoContext* MeasureContext();
    // Gives a context (the renderer's own) the settings every layout relies on.
    static void Configure(PangoContext* context);

    // Wraps at `width` reference units when the text wraps; a negative
    // width lays it out on unbroken lines.
    static GObjectPtr<PangoLayout> Create(const Text& text, float width,
                                          PangoContext* context = MeasureContext());
    // Logical size in reference units.
    static Vector2 SizeOf(PangoLayout* layout);
    // Where the layout starts in a rectangle of `rectSize` (origin at its
    // top left, y downwards), by the text's alignment.
    static Vector2 Origin(const Text& text, PangoLayout* layout, Vector2 rectSize);
    // The byte of the layout's text nearest a point of that rectangle: the
    // character boundary a tap there puts the caret at.
    static int IndexAt(const Text& text, PangoLayout* layout, Vector2 rectSize, Vector2 point);
    // Lists are rebuilt from templates with the texts they had: sizes are
    // remembered by content (markup, font, size, style, wrapping, width) for
    // the last few thousand texts, so a rebuilt list is not shaped again.
    static Vector2 Measure(const Text& text, float width);
};

}  // namespace halden::engine
