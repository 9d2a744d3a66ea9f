// Canvas groups and the effect of every group above a node.
#include "engine/CanvasGroup.h"

#include <algorithm>

namespace halden::engine {

// Folds canvas groups down the tree into one effect: EffectAt recurses up to the root, then
// Combine applies each node's enabled groups on the way back. SetAlpha clamps its input, so
// multiplying by a group's alpha never brightens the result.
void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::Combine(const Node& node, Effect parent) {
    Effect effect = parent;
    for (const auto& component : node.Components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
        if (!group || !group->IsEnabled()) {
            continue;
        }
        // Starts afresh from full alpha: under a parent at 0.5, a group of 0.8 gives 0.8 here, not
        // 0.4.
        if (group->ignoreParentGroups_) {
            effect = Effect{};
        }
        effect.alpha *= group->alpha_;
        effect.interactable = effect.interactable && group->interactable_;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
    }
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectAt(const Node& node) {
    const Effect parent = node.Parent() ? EffectAt(*node.Parent()) : Effect{};
    return Combine(node, parent);
}

}  // namespace halden::engine
