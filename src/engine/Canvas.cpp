// Canvases: whether one stands under another.
#include "engine/Canvas.h"

#include "engine/NodeParts.h"

namespace halden::engine {

bool Canvas::IsRootCanvas() const {
    for (const Node* node = GetNode().Parent(); node; node = node->Parent()) {
        if (NodeParts::Of(*node).canvas) {
            return false;
        }
    }
    return true;
}

}  // namespace halden::engine
