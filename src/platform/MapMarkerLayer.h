// The map's markers drawn once into a surface a margin larger than the view
// and then copied into each frame. Markers stand still on the map, so at one
// zoom a pan only moves the whole layer: while the pan is a whole number of
// device pixels the copy is exact, and a layer drawn for one zoom is shown
// scaled while a pinch is under way. A frame that could only be shifted or
// scaled is marked rough; once the view rests, the owner drops the layer so
// that the next frame is drawn sharp.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

#include "engine/GObjectPtr.h"
#include "engine/Vector2.h"
#include "platform/WebMercator.h"

namespace halden::platform {

class MapMarkerLayer {
  public:
    // Device pixels of layer beyond each edge of the view.
    static constexpr int kMargin = 256;

    // Where the map stands in this frame: its centre in world pixels of its
    // zoom, the view scale (reference units per world pixel) and the view's
    // size in reference units.
    struct View {
        WorldPoint centre;
        double zoom = 0;
        double viewScale = 1;
        engine::Vector2 size;
    };
    // Draws the markers into a context whose user space is the map's view,
    // leaving out those wholly outside the context's clip.
    using Painter = std::function<void(cairo_t*)>;

    // Paints the markers into `cr` (user space: the map's view), from the
    // layer when it still holds them, else drawing it again first.
    // `markers` changes whenever any marker would be drawn differently.
    void Paint(cairo_t* cr, const View& view, std::uint64_t markers, const Painter& painter);
    // When the last frame only shifted or scaled the layer and `view` has
    // not moved since, drops the layer and says so: the owner then asks for
    // a frame, drawn sharp.
    bool Sharpen(const View& view);
    // Forgets the layer (the markers went away).
    void Drop() { surface_.reset(); }

  private:
    // The layer's placement in the frame: device pixels ← layer pixels.
    struct Placement {
        double scale = 1;
        double x = 0;
        double y = 0;
        bool exact = false;
        bool covers = false;
    };
    Placement PlacementFor(const View& view, const cairo_matrix_t& device) const;
    void Draw(cairo_t* cr, const View& view, std::uint64_t markers, const Painter& painter);

    engine::CairoSurfacePtr surface_;
    View drawn_;                 // the view the layer was drawn for
    cairo_matrix_t device_{};    // the map's user → device matrix then
    double left_ = 0, top_ = 0;  // the layer's top left in device pixels
    int width_ = 0, height_ = 0;
    std::uint64_t markers_ = 0;
    View painted_;
    bool rough_ = false;
};

}  // namespace halden::platform
