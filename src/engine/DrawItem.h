// One active node of a canvas as the renderer draws it and the input routing
// tests it: its rectangle, the effect of the canvas groups above it and the
// clip of the masks above it, the scroll view's content it moves with, and
// the translucent group it is composited with.
#pragma once

#include <optional>

#include "engine/CanvasGroup.h"
#include "engine/NodeParts.h"
#include "engine/ResolvedRect.h"
#include "engine/ScreenRect.h"

namespace halden::engine {

class Node;

struct DrawItem {
    Node* node = nullptr;
    NodeParts parts;
    ResolvedRect rect;
    CanvasGroup::Effect group;
    std::optional<ScreenRect> clip;
    // The content of the innermost scroll view the node lies in (the node
    // itself, or one above it), if any.
    const Node* scrolled = nullptr;
    // The outermost node above it (or itself) whose groups leave less than
    // full alpha, if any: everything under that node is drawn together at
    // full opacity and laid on at `layerAlpha`, the alpha that node's groups
    // leave; `inLayer` is what the groups from there down leave the item
    // (`group.alpha` is their product).
    const Node* layer = nullptr;
    float layerAlpha = 1;
    float inLayer = 1;

    bool IsVisibleAt(Vector2 screen) const {
        return (!clip || clip->Contains(screen)) && rect.ContainsScreenPoint(screen);
    }
};

}  // namespace halden::engine
