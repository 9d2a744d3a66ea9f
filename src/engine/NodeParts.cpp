// One scan of a node's UI components, cached while a pass runs.
#include "engine/NodeParts.h"

#include <bitset>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/NodeTable.h"
#include "engine/PaintedGraphic.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace halden::engine {

namespace {

// The scans of the pass under way on this thread, in the order the nodes
// were first met (as the passes walk the tree), and where each node's is;
// the memory is kept from one pass to the next.
thread_local std::vector<NodeParts> scans;
thread_local NodeTable<std::uint32_t> scanOf;
thread_local bool caching = false;

// The slots a component may fill, in the order a scan tries them.
enum Slot : unsigned {
    kText,
    kImage,
    kPainted,
    kLayoutGroup,
    kElement,
    kFitter,
    kCanvas,
    kMask,
    kInputField,
    kScroll,
    kSlots
};

// What a class of component is to a scan, found by casts once per class:
// a scan meets every component of every node each frame, and a failed cast
// compares type names on its way.
struct Kind {
    bool graphic = false;
    bool group = false;
    std::bitset<kSlots> slots;
};

template <class T>
void Mark(Component* component, Slot slot, Kind& kind) {
    kind.slots[slot] = dynamic_cast<T*>(component) != nullptr;
}

Kind KindOf(Component* component) {
    Kind kind;
    kind.graphic = dynamic_cast<Graphic*>(component) != nullptr;
    kind.group = !kind.graphic && dynamic_cast<CanvasGroup*>(component) != nullptr;
    Mark<Text>(component, kText, kind);
    Mark<Image>(component, kImage, kind);
    Mark<PaintedGraphic>(component, kPainted, kind);
    Mark<LayoutGroup>(component, kLayoutGroup, kind);
    Mark<LayoutElement>(component, kElement, kind);
    Mark<ContentSizeFitter>(component, kFitter, kind);
    Mark<Canvas>(component, kCanvas, kind);
    Mark<Mask>(component, kMask, kind);
    Mark<InputField>(component, kInputField, kind);
    Mark<ScrollRect>(component, kScroll, kind);
    return kind;
}

const Kind& KindOfClass(Component* component) {
    // One table a thread: a scan outside a pass may run on any thread.
    thread_local std::unordered_map<const std::type_info*, Kind> kinds;
    const std::type_info* type = &typeid(*component);
    auto found = kinds.find(type);
    if (found == kinds.end()) {
        found = kinds.emplace(type, KindOf(component)).first;
    }
    return found->second;
}

template <class T>
bool Take(Component* component, T*& slot) {
    if (slot) {
        return false;
    }
    slot = static_cast<T*>(component);
    return true;
}

bool TakeSlot(Component* component, Slot slot, NodeParts& parts) {
    switch (slot) {
        case kText:
            return Take(component, parts.text);
        case kImage:
            return Take(component, parts.image);
        case kPainted:
            return Take(component, parts.painted);
        case kLayoutGroup:
            return Take(component, parts.layoutGroup);
        case kElement:
            return Take(component, parts.element);
        case kFitter:
            return Take(component, parts.fitter);
        case kCanvas:
            return Take(component, parts.canvas);
        case kMask:
            return Take(component, parts.mask);
        case kInputField:
            return Take(component, parts.inputField);
        case kScroll:
            return Take(component, parts.scroll);
        case kSlots:
            break;
    }
    return false;
}

}  // namespace

NodeParts NodeParts::Scan(const Node& node) {
    NodeParts parts;
    for (const auto& owned : node.Components()) {
        Component* component = owned.get();
        if (!component->IsEnabled()) {
            continue;
        }
        const Kind& kind = KindOfClass(component);
        if (kind.graphic) {
            parts.raycastTarget =
                parts.raycastTarget || static_cast<Graphic*>(component)->RaycastTarget();
        } else if (kind.group) {
            parts.hasGroup = true;
            continue;
        }
        // The first of its slots still empty, in the scan's order; a graphic
        // fills only a graphic's.
        const unsigned first = kind.graphic ? kText : kLayoutGroup;
        const unsigned end = kind.graphic ? kLayoutGroup : kSlots;
        for (unsigned slot = first; slot < end; ++slot) {
            if (kind.slots[slot] && TakeSlot(component, static_cast<Slot>(slot), parts)) {
                break;
            }
        }
    }
    return parts;
}

NodeParts NodeParts::Of(const Node& node) {
    if (!caching) {
        return Scan(node);
    }
    auto [index, added] = scanOf.Insert(&node);
    if (added) {
        index = static_cast<std::uint32_t>(scans.size());
        scans.push_back(Scan(node));
    }
    return scans[index];
}

void NodeParts::Refresh(const Node& node) {
    if (const std::uint32_t* index = caching ? scanOf.Find(&node) : nullptr) {
        scans[*index] = Scan(node);
    }
}

NodeParts::Scope::Scope() : outermost_(!caching) {
    if (outermost_) {
        scans.clear();
        scanOf.Clear();
        caching = true;
    }
}

NodeParts::Scope::~Scope() {
    if (outermost_) {
        caching = false;
    }
}

}  // namespace halden::engine
