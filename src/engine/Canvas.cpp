#include "engine/Canvas.h"

namespace halden::engine {

bool Canvas::IsRootCanvas() const {
    for (const Node* node = GetNode().Parent(); node; node = node->Parent()) {
        const Canvas* above = node->GetComponent<Canvas>();
        if (above && above->IsEnabled()) {
            return false;
        }
    }
    return true;
}

}  // namespace halden::engine
