// Small builders for UI trees in tests: a screen-filling canvas, boxes
// placed by anchors, pivot, position and size, colour fills, a scroll view,
// and the difference of two frames.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Canvas.h"
#include "engine/FrameImage.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"

namespace halden::engine::testing {

struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

inline Node& Box(Node& parent, const std::string& name, const Placement& placement) {
    Node& node = parent.CreateChild(name);
    RectTransform& rect = node.Rect();
    rect.anchorMin = placement.anchorMin;
    rect.anchorMax = placement.anchorMax;
    rect.pivot = placement.pivot;
    rect.anchoredPosition = placement.position;
    rect.sizeDelta = placement.size;
    return node;
}

// A box with its top-left corner at (x, y) on a screen-filling parent,
// y counted downwards as on the screen.
inline Node& BoxAt(Node& parent, const std::string& name, float x, float y, float width,
                   float height) {
    return Box(parent, name, {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {width, height}});
}

// A box of one colour, placed as BoxAt places it.
inline Node& FillAt(Node& parent, const std::string& name, float x, float y, float width,
                    float height, const Color& color) {
    Node& node = BoxAt(parent, name, x, y, width, height);
    node.AddComponent<Image>().SetColor(color);
    return node;
}

// The largest difference of a channel between two frames, in 8-bit steps
// (256 for frames of other sizes).
inline int LargestDifference(const FrameImage& a, const FrameImage& b) {
    int largest = a.Rgb().size() == b.Rgb().size() ? 0 : 256;
    for (size_t i = 0; largest < 256 && i < a.Rgb().size(); ++i) {
        largest = std::max(largest, std::abs(int{a.Rgb()[i]} - int{b.Rgb()[i]}));
    }
    return largest;
}

inline Canvas& AddCanvas(Scene& scene, const std::string& name, int sortingOrder = 0) {
    Canvas& canvas = scene.Root().CreateChild(name).AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    return canvas;
}

// A scroll view of 1080 × 1000 at the top of `parent`, over a content of
// `contentSize` anchored at its top left; the view's image catches drags.
template <class Scroll = ScrollRect>
Scroll& ScrollView(Node& parent, Vector2 contentSize) {
    Node& view = BoxAt(parent, "View", 0, 0, 1080, 1000);
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<Scroll>();
    scroll.content = &BoxAt(view, "Content", 0, 0, contentSize.x, contentSize.y);
    return scroll;
}

// Restores the reference screen for the tests after one that changed it.
struct ReferenceScreen {
    ReferenceScreen() { Screen::SetPixelSize(1080, 1920); }
    ~ReferenceScreen() { Screen::SetPixelSize(1080, 1920); }
};

}  // namespace halden::engine::testing
