// The four layout passes over a tree.
#include "engine/LayoutRebuilder.h"

#include "engine/ContentSizeFitter.h"
#include "engine/FramePhases.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/NodeParts.h"
#include "engine/RectResolver.h"

namespace halden::engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    ForceRebuildLayoutImmediate(rect.GetNode());
}

// A node with a parent is skipped while inactive, but one without a parent is laid out whatever
// its activity, against the full screen instead of a parent rectangle.
void LayoutRebuilder::ForceRebuildLayoutImmediate(Node& node) {
    if (!node.ActiveInHierarchy() && node.Parent()) {
        return;
    }
    const FramePhases::Scope phase(FramePhase::Layout);
    const NodeParts::Scope scan;
    const ResolvedRect parent =
        node.Parent() ? RectResolver::Resolve(*node.Parent()) : RectResolver::FullScreen(node);
    // Both passes of the x axis must end before the y axis begins, because heights are calculated
    // from the widths that SetPass has just settled.
    for (int axis = 0; axis < 2; ++axis) {
        CalculatePass(node, parent, axis);
        SetPass(node, parent, axis);
    }
}

ResolvedRect LayoutRebuilder::Place(const Node& node, const NodeParts& parts,
                                    const ResolvedRect& parent) {
    return RectResolver::FillsScreen(node, parts.canvas) ? RectResolver::FullScreen(node)
                                                         : RectResolver::Child(parent, node);
}

// Children go first, so that when the group adds up its own totals, those of any nested group are
// already fresh for this axis.
void LayoutRebuilder::CalculatePass(Node& node, const ResolvedRect& parent, int axis) {
    const NodeParts parts = NodeParts::Of(node);
    const ResolvedRect self = Place(node, parts, parent);
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            CalculatePass(*child, self, axis);
        }
    }
    if (LayoutGroup* group = parts.layoutGroup) {
        if (axis == 0) {
            group->CalculateLayoutInputHorizontal(self);
        } else {
            group->CalculateLayoutInputVertical(self);
        }
    }
}

void LayoutRebuilder::SetPass(Node& node, const ResolvedRect& parent, int axis) {
    const NodeParts parts = NodeParts::Of(node);
    // The fitter is handed the size from before its change, and `self` is placed again afterwards.
    // Reusing the earlier rectangle would have the group arrange its children in a size the node
    // no longer has.
    if (parts.fitter) {
        parts.fitter->SetLayoutAlongAxis(axis, Place(node, parts, parent).size, parent.size);
    }
    const ResolvedRect self = Place(node, parts, parent);
    if (parts.layoutGroup) {
        if (axis == 0) {
            parts.layoutGroup->SetLayoutHorizontal(self);
        } else {
            parts.layoutGroup->SetLayoutVertical(self);
        }
    }
    // The descent comes after the group has run, since each child resolves its own rectangle from
    // what the group has just written to it.
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            SetPass(*child, self, axis);
        }
    }
}

}  // namespace halden::engine
