// A 2-D affine map, x' = xx·x + xy·y + x0 and y' = yx·x + yy·y + y0 (the
// layout of a Cairo matrix): from a node's own space to the screen.
#pragma once

#include "engine/Vector2.h"

namespace halden::engine {

struct Affine2D {
    float xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;

    static Affine2D Translation(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static Affine2D Scale(Vector2 factors) { return {factors.x, 0, 0, factors.y, 0, 0}; }
    static Affine2D Rotation(float degrees);

    Vector2 Apply(Vector2 p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
    // This map after `inner`: (this * inner)(p) = this(inner(p)). Inline:
    // every node's place is one product, several times a frame.
    Affine2D operator*(const Affine2D& in) const {
        return {xx * in.xx + xy * in.yx,      yx * in.xx + yy * in.yx,
                xx * in.xy + xy * in.yy,      yx * in.xy + yy * in.yy,
                xx * in.x0 + xy * in.y0 + x0, yx * in.x0 + yy * in.y0 + y0};
    }
    // False when the map squashes the plane (a scale of zero).
    bool Invert(Affine2D& inverse) const;
};

}  // namespace halden::engine
