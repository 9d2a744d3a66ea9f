// The sizes a layout reads from a node, along axis 0 (width) or 1 (height).
// Each sizing part of the node answers (a text its measured size, an image
// its sprite's, a layout group the sum of its children); a LayoutElement's
// values win over theirs, else the largest answer counts. The preferred size
// is never below the minimum.
#pragma once

#include "engine/Vector2.h"

namespace halden::engine {

class Node;
class RectTransform;

class LayoutUtility {
  public:
    // `size` is the node's current rectangle size (a text wraps at its width).
    static float GetMinSize(const Node& node, int axis, Vector2 size);
    static float GetPreferredSize(const Node& node, int axis, Vector2 size);
    static float GetFlexibleSize(const Node& node, int axis, Vector2 size);
    static bool IgnoresLayout(const Node& node);

    // Gives the rectangle `size` along the axis in a parent of `parentSize`,
    // keeping its anchors.
    static void SetSizeWithCurrentAnchors(RectTransform& rect, int axis, float size,
                                          Vector2 parentSize);
    // Anchors the rectangle to the parent's left (axis 0) or top (axis 1)
    // edge, `inset` from it and `size` long.
    static void SetInsetAndSizeFromParentEdge(RectTransform& rect, int axis, float inset,
                                              float size);
    static void SetInsetFromParentEdge(RectTransform& rect, int axis, float inset);

    static float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
};

}  // namespace halden::engine
