/*
 * Resolves a script's target string to a node in the scene. Find lays the tree out, then picks a
 * search by prefix: the two prefixed forms walk the draw list and take the first item that
 * matches, while a string with neither prefix goes to the root as a path. The label search accepts
 * an item when its button could be tapped and a text at or below it equals the label.
 */
#include "app/TargetFinder.h"

#include <functional>

#include "engine/Button.h"
#include "engine/DrawList.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace halden {

namespace {

constexpr std::string_view kByName = "name:";
constexpr std::string_view kByText = "text:";

// The draw list is built anew for each search and dropped on return; the result points at the node
// the item refers to, not into the list.
engine::Node* FirstDrawn(engine::Node& root,
                         const std::function<bool(const engine::DrawItem&)>& matches) {
    for (const engine::DrawItem& item : engine::DrawList::Build(root)) {
        if (matches(item)) {
            return item.node;
        }
    }
    return nullptr;
}

bool HasArea(const engine::ScreenRect& rect) {
    return rect.width > 0 && rect.height > 0;
}

}  // namespace

engine::Node* TargetFinder::Find(engine::Node& root, const std::string& target) {
    // The label search tests rectangles on screen, so the layout has to be current before the draw
    // list is built.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    if (target.starts_with(kByName)) {
        const std::string name = target.substr(kByName.size());
        return FirstDrawn(root, [&](const engine::DrawItem& i) { return i.node->Name() == name; });
    }
    if (target.starts_with(kByText)) {
        const std::string label = target.substr(kByText.size());
        return FirstDrawn(root, [&](const engine::DrawItem& i) {
            return IsVisibleUsableButton(i) && ShowsLabel(*i.node, label);
        });
    }
    return root.Find(target);
}

// Visible: not faded out, not squashed, not scrolled out of its mask.
bool TargetFinder::IsVisibleUsableButton(const engine::DrawItem& item) {
    const auto* button = item.node->GetComponent<engine::Button>();
    if (!button || !button->IsInteractableInHierarchy() || item.group.alpha <= 0) {
        return false;
    }
    const engine::ScreenRect bounds = item.rect.ScreenBounds();
    // The button's own area is tested first, then what its clip leaves of it: a button spanning x
    // 0 to 100 under a mask that starts at 100 has no width left and is passed over. Without a
    // clip, the first test decides.
    return HasArea(bounds) && (!item.clip || HasArea(item.clip->Intersect(bounds)));
}

// Disabled texts are skipped, and the match is on the whole label, so "Call" does not find "Call
// now".
bool TargetFinder::ShowsLabel(const engine::Node& node, const std::string& label) {
    for (const engine::Text* text : node.GetComponentsInChildren<engine::Text>()) {
        if (text->IsEnabled() && text->PlainText() == label) {
            return true;
        }
    }
    return false;
}

}  // namespace halden
