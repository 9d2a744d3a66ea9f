// Padding inside a layout group, in reference units.
#pragma once

namespace halden::engine {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    // Along axis 0 (horizontal) or 1 (vertical).
    float Along(int axis) const { return axis == 0 ? Horizontal() : Vertical(); }
    float Start(int axis) const { return axis == 0 ? left : top; }
};

}  // namespace halden::engine
