// The screen the UI is laid out for. The root canvas has a reference size
// of a phone in portrait, 1080 × 1920 units, scaled uniformly to fit the
// window; on a window of other proportions the root grows in the spare
// direction, so the UI fills it. Pointer positions and screen rectangles are
// in these units, origin at the top left.
#pragma once

#include "engine/Vector2.h"

namespace halden::engine {

class Screen {
  public:
    static constexpr Vector2 kReferenceSize{1080, 1920};

    // Size of the window or picture in pixels (the reference size until set).
    static void SetPixelSize(int width, int height);
    static Vector2 PixelSize();
    // Pixels per reference unit.
    static float ScaleFactor();
    // The root canvas in reference units.
    static Vector2 RootSize();
    // The same, for a picture of another size.
    static float ScaleFactorFor(Vector2 pixelSize);
    static Vector2 RootSizeFor(Vector2 pixelSize);
};

}  // namespace halden::engine
