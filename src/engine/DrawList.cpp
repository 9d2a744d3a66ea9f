// The drawing order of the scene's canvases and nodes, and their fingerprints.
#include "engine/DrawList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Mask.h"
#include "engine/Node.h"
#include "engine/PaintedGraphic.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"

namespace halden::engine {

// Flattens the node tree into the items to draw and hashes what each looks like. Build gathers a
// slot for each canvas that takes its own place, sorts the slots, then walks each subtree with
// AddTree, where every child takes clip, groups and layer from its parent's item. ContextAbove
// makes up that parent for the top node of a slot. Fingerprint reads the components a finished
// item points to, so they must still exist when it is called.
struct DrawList::Slot {
    Node* node;
    int sortingOrder;
    unsigned long long creation;
};

std::vector<DrawItem> DrawList::Build(Node& root) {
    // The last list's length: a list grown item by item copies its items
    // over and over, at every frame.
    thread_local size_t lastSize = 0;
    const NodeParts::Scope scan;
    std::vector<Slot> slots;
    CollectCanvases(root, false, slots);
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        // Creation order breaks ties: of two canvases with order 0, the one created third is drawn
        // before the one created seventh, wherever they stand in the tree.
        return std::tie(a.sortingOrder, a.creation) < std::tie(b.sortingOrder, b.creation);
    });
    std::vector<DrawItem> items;
    items.reserve(lastSize);
    for (const Slot& slot : slots) {
        AddTree(*slot.node, NodeParts::Of(*slot.node), ContextAbove(*slot.node), nullptr, items);
    }
    lastSize = items.size();
    return items;
}

void DrawList::CollectCanvases(Node& node, bool insideCanvas, std::vector<Slot>& slots) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    const Canvas* canvas = NodeParts::Of(node).canvas;
    // A nested canvas without an override gets no slot, since AddTree reaches it through the
    // canvas above.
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
            // Each mask above narrows the clip further, so a canvas sorted on its own is still cut
            // by the masks it stands under.
            const ScreenRect bounds = RectResolver::ScreenRectOf(*above);
            context.clip = context.clip ? context.clip->Intersect(bounds) : bounds;
        }
    }
    return context;
}

namespace {

// Whether a group below `node` ignores its parents' groups: laid on with the
// others at their alpha, its items would fade with them.
bool HoldsAGroupOfItsOwn(const Node& node) {
    for (const auto& child : node.Children()) {
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        const auto* group =
            NodeParts::Of(*child).hasGroup ? child->GetComponent<CanvasGroup>() : nullptr;
        if ((group && group->IgnoreParentGroups()) || HoldsAGroupOfItsOwn(*child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

DrawItem DrawList::ItemFor(Node& node, const NodeParts& parts, const DrawItem& parent) {
    DrawItem item;
    item.node = &node;
    item.parts = parts;
    item.rect = RectResolver::FillsScreen(node, parts.canvas)
                    ? RectResolver::FullScreen(node)
                    : RectResolver::Child(parent.rect, node);
    item.group = item.parts.hasGroup ? CanvasGroup::Combine(node, parent.group) : parent.group;
    item.clip = parent.clip;
    item.scrolled = parent.scrolled;
    item.layer = parent.layer;
    item.layerAlpha = parent.layerAlpha;
    // Inside a layer the item's share is kept apart from the layer's alpha: under a layer at 0.5,
    // a group of 0.4 gives inLayer 0.4 while group.alpha is 0.2.
    if (parent.layer) {
        item.inLayer = item.parts.hasGroup ? CanvasGroup::Combine(node, {parent.inLayer}).alpha
                                           : parent.inLayer;
    } else if (item.group.alpha > 0 && item.group.alpha < 1 && !HoldsAGroupOfItsOwn(node)) {
        // The node opens the layer itself; its inLayer stays 1 because its alpha is already in
        // layerAlpha.
        item.layer = &node;
        item.layerAlpha = item.group.alpha;
    }
    return item;
}

void DrawList::AddTree(Node& node, const NodeParts& parts, const DrawItem& parent,
                       const Node* content, std::vector<DrawItem>& items) {
    DrawItem item = ItemFor(node, parts, parent);
    // Marked on the content node so that everything below copies it; the scroll view's own node
    // does not move with its content.
    if (&node == content) {
        item.scrolled = &node;
    }
    // An inner scroll view replaces the content to look for within its subtree.
    if (item.parts.scroll && item.parts.scroll->content) {
        content = item.parts.scroll->content;
    }
    items.push_back(item);
    // The clip is narrowed only after the push, so the mask's own item is not cut by its
    // rectangle, but its children are.
    if (item.parts.mask) {
        const ScreenRect bounds = item.rect.ScreenBounds();
        item.clip = item.clip ? item.clip->Intersect(bounds) : bounds;
    }
    for (const auto& child : node.Children()) {
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        const NodeParts childParts = NodeParts::Of(*child);
        // An overriding canvas has its own slot from CollectCanvases; following it here as well
        // would draw it twice.
        if (!(childParts.canvas && childParts.canvas->OverrideSorting())) {
            AddTree(*child, childParts, item, content, items);
        }
    }
}

namespace {

// Mixes values in eight bytes at a time, each step a bijection of the state
// for a given word and of the word for a given state: two fingerprints of
// the same fields that differ in one word always differ. A byte at a time
// cost an item hundreds of dependent multiplies, at every frame.
class Hasher {
  public:
    // Hashes the raw bytes of the value, so T should have no padding: stray padding bytes could
    // make equal values hash apart.
    template <class T>
    void Add(const T& value) {
        AddBytes(&value, sizeof value);
    }
    void Add(const std::string& text) {
        // An empty text mixes in no word of its own, so without the length an eight-byte text
        // followed by an empty one would hash like the reverse.
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return hash_; }

  private:
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= sizeof(std::uint64_t); size -= sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, bytes, sizeof word);
            Mix(word);
            bytes += sizeof word;
        }
        // The tail is padded with zeros: 12 bytes make one full word and one whose last four bytes
        // are zero.
        if (size > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, size);
            Mix(word);
        }
    }
    void Mix(std::uint64_t word) {
        // Multiplying by an odd constant can be undone modulo 2^64, so no state is lost. Its
        // carries only travel upward, and the shift below brings the high bits back down.
        hash_ = (hash_ ^ word) * 0x9e3779b97f4a7c15ull;
        hash_ ^= hash_ >> 32;
    }
    std::uint64_t hash_ = 14695981039346656037ull;
};

void AddColor(Hasher& hash, const Color& c) {
    hash.Add(std::array{c.r, c.g, c.b, c.a});
}

void AddImage(Hasher& hash, const Image& image) {
    AddColor(hash, image.GetColor());
    hash.Add(image.PreserveAspect());
    // The pixels are not read: the path and size stand for them.
    if (const auto& sprite = image.GetSprite()) {
        hash.Add(sprite->path);
        hash.Add(sprite->width);
        hash.Add(sprite->height);
    }
}

void AddText(Hasher& hash, const Text& text) {
    AddColor(hash, text.GetColor());
    hash.Add(text.GetText());
    hash.Add(text.FontFamily());
    hash.Add(text.FontSize());
    hash.Add(text.Style());
    hash.Add(text.Alignment());
    hash.Add(text.Wrap());
}

}  // namespace

std::uint64_t DrawList::Fingerprint(const DrawItem& item, bool withPlace) {
    Hasher hash;
    const Affine2D& m = item.rect.toScreen;
    hash.Add(item.rect.size);
    hash.Add(item.rect.pivot);
    hash.Add(std::array{m.xx, m.yx, m.xy, m.yy});
    // Without the place, an item scrolled from y0 100 to 140 keeps its fingerprint as long as its
    // clip, hashed below in either case, stays the same.
    if (withPlace) {
        hash.Add(std::array{m.x0, m.y0});
    }
    hash.Add(item.group.alpha);
    // The flag marks whether a clip follows, so an item without one is told apart from a clipped
    // one.
    hash.Add(item.clip.has_value());
    if (item.clip) {
        hash.Add(*item.clip);
    }
    if (item.parts.mask) {
        hash.Add(item.parts.mask->ShowMaskGraphic());
    }
    if (item.parts.image) {
        AddImage(hash, *item.parts.image);
    }
    if (item.parts.text) {
        AddText(hash, *item.parts.text);
    }
    if (item.parts.painted) {
        hash.Add(item.parts.painted->Revision());
    }
    // The caret counts only while the field is focused, so moving it in an unfocused field leaves
    // the fingerprint alone.
    if (const InputField* field = item.parts.inputField; field && field->IsFocused()) {
        hash.Add(field->CaretPosition());
    }
    return hash.Value();
}

}  // namespace halden::engine
