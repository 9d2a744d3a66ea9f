// The kept pictures of translucent groups.
#include "engine/GroupLayers.h"

#include <algorithm>

#include "engine/PixelBands.h"

namespace halden::engine {

// Keeps one offscreen surface for each group and says whether its picture still holds. Take
// returns true with a surface fit for reuse, or false with a transparent one to draw anew; Spoil
// rules out reuse in later frames, and EndFrame advances the frame count and drops the layers
// longest unused.
GroupLayers::Use GroupLayers::Take(const Node* group, const PixelBox& box, std::uint64_t signature,
                                   bool movable) {
    auto it = std::find_if(layers_.begin(), layers_.end(),
                           [&](const Layer& layer) { return layer.group == group; });
    if (it == layers_.end()) {
        it = layers_.insert(layers_.end(), Layer{group});
    }
    Layer& layer = *it;
    // Read before the frame is stamped below: a layer already taken in this frame stays reusable
    // in it even when spoilt.
    const bool spoilt = layer.spoilt && layer.used != frame_;
    layer.used = frame_;
    const bool moved = !(layer.box == box);
    if (layer.surface && layer.signature == signature && !spoilt &&
        (!moved ||
         (movable && layer.box.Shifted(box.x0 - layer.box.x0, box.y0 - layer.box.y0) == box))) {
        // Maps the box's top left corner to the surface's first pixel, so drawing keeps the
        // frame's coordinates.
        cairo_surface_set_device_offset(layer.surface.get(), -box.x0, -box.y0);
        layer.box = box;
        return {layer.surface.get(), true};
    }
    const int width = box.x1 - box.x0, height = box.y1 - box.y0;
    if (!layer.surface || cairo_image_surface_get_width(layer.surface.get()) != width ||
        cairo_image_surface_get_height(layer.surface.get()) != height) {
        layer.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_surface_set_device_offset(layer.surface.get(), -box.x0, -box.y0);
    } else {
        cairo_surface_set_device_offset(layer.surface.get(), -box.x0, -box.y0);
        // A new image surface starts transparent; a reused one still holds the old picture.
        PixelBands::Draw(layer.surface.get(), box, [](cairo_t* cr, const PixelBox&) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
        });
    }
    layer.box = box;
    layer.signature = signature;
    layer.spoilt = false;
    return {layer.surface.get(), false};
}

void GroupLayers::Spoil(const Node* group) {
    for (Layer& layer : layers_) {
        layer.spoilt = layer.spoilt || layer.group == group;
    }
}

void GroupLayers::EndFrame() {
    ++frame_;
    if (layers_.size() <= kMostKept) {
        return;
    }
    std::sort(layers_.begin(), layers_.end(),
              [](const Layer& a, const Layer& b) { return a.used > b.used; });
    layers_.resize(kMostKept);
}

}  // namespace halden::engine
