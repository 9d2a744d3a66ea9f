// Every active node under a canvas, in drawing order: canvases by sorting
// order, then by creation; inside a canvas, parents before children and
// children in their order. The last item under a point is the topmost, so
// touches look from the end.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/DrawItem.h"

namespace halden::engine {

class Node;

class DrawList {
  public:
    // Reads the rectangles as they are: rebuild the layout first.
    static std::vector<DrawItem> Build(Node& root);
    // A hash of everything that decides what an item looks like; an equal
    // fingerprint means equal pixels. Without its place, the translation
    // of its rectangle is left out (what a scroll moves).
    static std::uint64_t Fingerprint(const DrawItem& item, bool withPlace = true);

  private:
    struct Slot;
    static void CollectCanvases(Node& node, bool insideCanvas, std::vector<Slot>& slots);
    // `content`: that of the innermost scroll view above the node.
    static void AddTree(Node& node, const NodeParts& parts, const DrawItem& parent,
                        const Node* content, std::vector<DrawItem>& items);
    static DrawItem ItemFor(Node& node, const NodeParts& parts, const DrawItem& parent);
    static DrawItem ContextAbove(const Node& node);
};

}  // namespace halden::engine
