// An axis-aligned rectangle on the screen, in reference units from the top
// left.
#pragma once

#include <algorithm>

#include "engine/Vector2.h"

namespace halden::engine {

// A plain value with point and overlap tests, whose y grows downwards.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vector2 p) const {
        // Edges count as inside, so a point on a shared border is in both rectangles.
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    ScreenRect Intersect(const ScreenRect& o) const {
        const float left = std::max(x, o.x), top = std::max(y, o.y);
        const float right = std::min(x + width, o.x + o.width);
        const float bottom = std::min(y + height, o.y + o.height);
        // Without overlap the size stops at 0: x 0 to 10 against 20 to 30 gives width 0.
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace halden::engine
