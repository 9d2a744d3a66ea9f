// Laid-out rectangles: corners, bounds and points on the screen.
#include "engine/ResolvedRect.h"

#include <algorithm>

namespace halden::engine {

// All four edges count as inside, so a point on an edge shared by two rectangles is in both. With
// size 100 by 40 and pivot (0.5, 0.5), x runs from -50 to 50 and y from -20 to 20.
bool ResolvedRect::ContainsLocal(Vector2 local) const {
    const Vector2 min = LocalMin();
    return local.x >= min.x && local.x <= min.x + size.x && local.y >= min.y &&
           local.y <= min.y + size.y;
}

std::array<Vector2, 4> ResolvedRect::ScreenCorners() const {
    const Vector2 min = LocalMin();
    const Vector2 max = min + size;
    return {toScreen.Apply(min), toScreen.Apply({min.x, max.y}), toScreen.Apply(max),
            toScreen.Apply({max.x, min.y})};
}

ScreenRect ResolvedRect::ScreenBounds() const {
    const auto corners = ScreenCorners();
    Vector2 low = corners[0], high = corners[0];
    // A rotated or mirrored map can make any corner the outermost one, so all four are compared.
    for (const Vector2& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// On failure `local` is left as it was.
bool ResolvedRect::ScreenToLocal(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!toScreen.Invert(inverse)) {
        return false;
    }
    local = inverse.Apply(screen);
    return true;
}

// A rectangle whose map has no inverse contains no point; the && keeps the unset `local` from
// being tested.
bool ResolvedRect::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenToLocal(screen, local) && ContainsLocal(local);
}

}  // namespace halden::engine
