// A transparency group: alpha, interactable and blocks-raycasts for a node
// and everything under it. Effective values combine every enabled group from
// the node up to the root: alphas multiply, the flags must all hold, unless a
// group ignores the groups above it.
#pragma once

#include "engine/Component.h"

namespace halden::engine {

class CanvasGroup : public Component {
  public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // What the groups from `node` up to the root leave of each property.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const Node& node);
    // The effect of this node's own groups applied to what its parent has.
    static Effect Combine(const Node& node, Effect parent);

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace halden::engine
