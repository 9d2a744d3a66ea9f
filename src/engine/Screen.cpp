// The size of the screen the UI is laid out for.
#include "engine/Screen.h"

#include <algorithm>

namespace halden::engine {

namespace {
// Keeps one pixel size for the process and derives the scale and root canvas from it on each call.
Vector2 pixelSize = Screen::kReferenceSize;
}  // namespace

void Screen::SetPixelSize(int width, int height) {
    if (width > 0 && height > 0) {
        pixelSize = Vector2(static_cast<float>(width), static_cast<float>(height));
    }
}

Vector2 Screen::PixelSize() {
    return pixelSize;
}

float Screen::ScaleFactor() {
    return ScaleFactorFor(pixelSize);
}

Vector2 Screen::RootSize() {
    return RootSizeFor(pixelSize);
}

float Screen::ScaleFactorFor(Vector2 pixels) {
    // The smaller ratio fits both directions: 1080 × 2400 pixels gives min(1, 1.25) = 1, so the
    // root is 1080 × 2400 units.
    return std::min(pixels.x / kReferenceSize.x, pixels.y / kReferenceSize.y);
}

Vector2 Screen::RootSizeFor(Vector2 pixels) {
    return pixels / ScaleFactorFor(pixels);
}

}  // namespace halden::engine
