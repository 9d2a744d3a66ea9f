// 2-D affine maps: rotation and inversion.
#include "engine/Affine2D.h"

#include <cmath>
#include <numbers>

namespace halden::engine {

// The initialiser follows the field order xx, yx, xy, yy, so the sine goes into yx: at 90 degrees
// (1, 0) maps to (0, 1).
Affine2D Affine2D::Rotation(float degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    return {c, s, -s, c, 0, 0};
}

// On failure `inverse` keeps its old value. The offset is undone last: scale 2 with x0 = 6 inverts
// to scale 0.5 with x0 = -3.
bool Affine2D::Invert(Affine2D& inverse) const {
    const float det = xx * yy - xy * yx;
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float ixx = yy / det, ixy = -xy / det, iyx = -yx / det, iyy = xx / det;
    inverse = {ixx, iyx, ixy, iyy, -(ixx * x0 + ixy * y0), -(iyx * x0 + iyy * y0)};
    return true;
}

}  // namespace halden::engine
