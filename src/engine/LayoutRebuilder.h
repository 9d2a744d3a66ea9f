// Runs the layout of a tree: the four passes of LayoutGroup over every
// active node (sizes wanted along x from the leaves up, widths set from the
// root down, then the same along y), content size fitters sizing their own
// node before its group places the children. The renderer and the input
// routing rebuild the scene before they read rectangles; a screen forces a
// rebuild of a part when it needs the rectangles at once.
#pragma once

#include "engine/ResolvedRect.h"

namespace halden::engine {

class Node;
class RectTransform;
struct NodeParts;

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(Node& node);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);

  private:
    static ResolvedRect Place(const Node& node, const NodeParts& parts, const ResolvedRect& parent);
    static void CalculatePass(Node& node, const ResolvedRect& parent, int axis);
    static void SetPass(Node& node, const ResolvedRect& parent, int axis);
};

}  // namespace halden::engine
