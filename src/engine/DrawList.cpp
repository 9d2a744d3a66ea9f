#include "engine/DrawList.h"

#include <algorithm>
#include <tuple>

#include "engine/Canvas.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"

namespace halden::engine {

struct DrawList::Slot {
    Node* node;
    int sortingOrder;
    unsigned long long creation;
};

std::vector<DrawItem> DrawList::Build(Node& root) {
    const NodeParts::Scope scan;
    std::vector<Slot> slots;
    CollectCanvases(root, false, slots);
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return std::tie(a.sortingOrder, a.creation) < std::tie(b.sortingOrder, b.creation);
    });
    std::vector<DrawItem> items;
    for (const Slot& slot : slots) {
        AddTree(*slot.node, ContextAbove(*slot.node), items);
    }
    return items;
}

void DrawList::CollectCanvases(Node& node, bool insideCanvas, std::vector<Slot>& slots) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    const Canvas* canvas = NodeParts::Of(node).canvas;
    if (canvas && (!insideCanvas || canvas->OverrideSorting())) {
        slots.push_back({&node, canvas->SortingOrder(), node.CreationIndex()});
    }
    for (const auto& child : node.Children()) {
        CollectCanvases(*child, insideCanvas || canvas, slots);
    }
}

// What the nodes above a canvas leave to it: their groups and masks, and
// its parent's rectangle.
DrawItem DrawList::ContextAbove(const Node& node) {
    DrawItem context;
    const Node* parent = node.Parent();
    if (!parent) {
        context.rect = RectResolver::FullScreen(node);
        return context;
    }
    context.rect = RectResolver::Resolve(*parent);
    context.group = CanvasGroup::EffectAt(*parent);
    for (const Node* above = parent; above; above = above->Parent()) {
        if (NodeParts::Of(*above).mask) {
            const ScreenRect bounds = RectResolver::ScreenRectOf(*above);
            context.clip = context.clip ? context.clip->Intersect(bounds) : bounds;
        }
    }
    return context;
}

DrawItem DrawList::ItemFor(Node& node, const DrawItem& parent) {
    DrawItem item;
    item.node = &node;
    item.parts = NodeParts::Of(node);
    item.rect = RectResolver::FillsScreen(node) ? RectResolver::FullScreen(node)
                                                : RectResolver::Child(parent.rect, node);
    item.group = item.parts.hasGroup ? CanvasGroup::Combine(node, parent.group) : parent.group;
    item.clip = parent.clip;
    return item;
}

void DrawList::AddTree(Node& node, const DrawItem& parent, std::vector<DrawItem>& items) {
    DrawItem item = ItemFor(node, parent);
    items.push_back(item);
    if (item.parts.mask) {
        const ScreenRect bounds = item.rect.ScreenBounds();
        item.clip = item.clip ? item.clip->Intersect(bounds) : bounds;
    }
    for (const auto& child : node.Children()) {
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        const Canvas* canvas = NodeParts::Of(*child).canvas;
        if (!(canvas && canvas->OverrideSorting())) {
            AddTree(*child, item, items);
        }
    }
}

}  // namespace halden::engine
