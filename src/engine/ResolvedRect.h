// A node's rectangle as laid out: its size, its pivot, and the map from its
// own space (origin at the pivot, y upwards) to the screen (reference units,
// origin at the top left, y downwards).
#pragma once

#include <array>

#include "engine/Affine2D.h"
#include "engine/ScreenRect.h"
#include "engine/Vector2.h"

namespace halden::engine {

struct ResolvedRect {
    Vector2 size;
    Vector2 pivot;
    Affine2D toScreen;

    // Lower-left corner in the node's own space.
    Vector2 LocalMin() const { return {-pivot.x * size.x, -pivot.y * size.y}; }
    bool ContainsLocal(Vector2 local) const;
    // The corners on the screen: lower left, upper left, upper right, lower right.
    std::array<Vector2, 4> ScreenCorners() const;
    ScreenRect ScreenBounds() const;
    // False when the rectangle is squashed to nothing (a scale of zero).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace halden::engine
