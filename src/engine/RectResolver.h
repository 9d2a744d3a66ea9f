// Resolves RectTransforms into rectangles on the screen. A node without a
// parent, the scene's root and a root canvas fill the screen (the root size
// of Screen); any other node is placed in its parent's rectangle:
//   size  = (anchorMax − anchorMin) · parent size + sizeDelta
//   pivot = the anchors' point at the node's pivot + anchoredPosition
// then scaled and rotated about its pivot. Anchors, pivot and anchored
// positions count y upwards from the bottom of the parent, as a phone
// engine's do; the screen counts y downwards from the top, as pointer
// positions do.
#pragma once

#include "engine/ResolvedRect.h"
#include "engine/ScreenRect.h"

namespace halden::engine {

class Canvas;
class Node;

class RectResolver {
  public:
    static ResolvedRect Resolve(const Node& node);
    static ResolvedRect Child(const ResolvedRect& parent, const Node& child);
    static ResolvedRect FullScreen(const Node& node);
    static bool FillsScreen(const Node& node);
    // The same, for a node whose enabled canvas (or none) is known.
    static bool FillsScreen(const Node& node, const Canvas* canvas);

    static Vector2 Size(const Node& node) { return Resolve(node).size; }
    static ScreenRect ScreenRectOf(const Node& node) { return Resolve(node).ScreenBounds(); }
    // The point in the node's own space (origin at its pivot, y upwards).
    static bool ScreenPointToLocalPoint(const Node& node, Vector2 screen, Vector2& local) {
        return Resolve(node).ScreenToLocal(screen, local);
    }
};

}  // namespace halden::engine
