// One scan of a node's UI components, cached while a pass runs.
#include "engine/NodeParts.h"

#include <memory>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/PaintedGraphic.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace halden::engine {

namespace {

// Main-thread only, like the whole UI.
std::unique_ptr<std::unordered_map<const Node*, NodeParts>> cache;

template <class T>
bool Take(Component* component, T*& slot) {
    if (slot) {
        return false;
    }
    slot = dynamic_cast<T*>(component);
    return slot != nullptr;
}

}  // namespace

NodeParts NodeParts::Scan(const Node& node) {
    NodeParts parts;
    for (const auto& owned : node.Components()) {
        Component* component = owned.get();
        if (!component->IsEnabled()) {
            continue;
        }
        if (auto* graphic = dynamic_cast<Graphic*>(component)) {
            parts.raycastTarget = parts.raycastTarget || graphic->RaycastTarget();
            Take(graphic, parts.text) || Take(graphic, parts.image) || Take(graphic, parts.painted);
            continue;
        }
        if (dynamic_cast<CanvasGroup*>(component)) {
            parts.hasGroup = true;
            continue;
        }
        Take(component, parts.layoutGroup) || Take(component, parts.element) ||
            Take(component, parts.fitter) || Take(component, parts.canvas) ||
            Take(component, parts.mask) || Take(component, parts.inputField) ||
            Take(component, parts.scroll);
    }
    return parts;
}

NodeParts NodeParts::Of(const Node& node) {
    if (!cache) {
        return Scan(node);
    }
    auto [it, inserted] = cache->try_emplace(&node);
    if (inserted) {
        it->second = Scan(node);
    }
    return it->second;
}

NodeParts::Scope::Scope() : outermost_(cache == nullptr) {
    if (outermost_) {
        cache = std::make_unique<std::unordered_map<const Node*, NodeParts>>();
    }
}

NodeParts::Scope::~Scope() {
    if (outermost_) {
        cache.reset();
    }
}

}  // namespace halden::engine
