// RectTransforms resolved into rectangles on the screen.
#include "engine/RectResolver.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/NodeParts.h"
#include "engine/Screen.h"

namespace halden::engine {

// The parent test comes first so that a parentless node costs no component scan.
bool RectResolver::FillsScreen(const Node& node) {
    return !node.Parent() || FillsScreen(node, NodeParts::Of(node).canvas);
}

bool RectResolver::FillsScreen(const Node& node, const Canvas* canvas) {
    return !node.Parent() || (canvas && canvas->IsRootCanvas());
}

// Only the node's pivot matters here, not its anchors or scale. On a 400 by 800 root, pivot (0.5,
// 0.25) puts the origin at (200, 600).
ResolvedRect RectResolver::FullScreen(const Node& node) {
    const Vector2 size = Screen::RootSize();
    const Vector2 pivot = node.Rect().pivot;
    // Own space has y upwards from the pivot; the screen, y downwards from the top.
    return {size, pivot, {1, 0, 0, -1, pivot.x * size.x, size.y - pivot.y * size.y}};
}

ResolvedRect RectResolver::Child(const ResolvedRect& parent, const Node& child) {
    const RectTransform& rect = child.Rect();
    const Vector2 span = rect.anchorMax - rect.anchorMin;
    // Anchors 0 to 1 in a parent 400 wide with sizeDelta -20 give 380; equal anchors leave
    // sizeDelta alone.
    const Vector2 size{span.x * parent.size.x + rect.sizeDelta.x,
                       span.y * parent.size.y + rect.sizeDelta.y};
    const Vector2 parentMin = parent.LocalMin();
    const Vector2 anchorPoint{
        parentMin.x + (rect.anchorMin.x + span.x * rect.pivot.x) * parent.size.x,
        parentMin.y + (rect.anchorMin.y + span.y * rect.pivot.y) * parent.size.y};
    const Vector2 at = anchorPoint + rect.anchoredPosition;
    // Without rotation the product below reduces to these six numbers.
    Affine2D toParent{rect.scale.x, 0, 0, rect.scale.y, at.x, at.y};
    if (rect.rotation != 0) {
        toParent = Affine2D::Translation(at) * Affine2D::Rotation(rect.rotation) *
                   Affine2D::Scale(rect.scale);
    }
    // The child's transform applies first, then the parent's, so ancestors' scale and rotation
    // carry down while `size` stays unscaled.
    return {size, rect.pivot, parent.toScreen * toParent};
}

// Recurses up to the nearest node that fills the screen, then places each descendant on the way
// back. A parentless node always stops it, so Parent() is never null below.
ResolvedRect RectResolver::Resolve(const Node& node) {
    if (FillsScreen(node)) {
        return FullScreen(node);
    }
    return Child(Resolve(*node.Parent()), node);
}

}  // namespace halden::engine
