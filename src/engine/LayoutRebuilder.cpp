#include "engine/LayoutRebuilder.h"

#include "engine/ContentSizeFitter.h"
#include "engine/LayoutGroup.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"

namespace halden::engine {

namespace {

template <class T, class F>
void ForEachEnabled(const Node& node, F&& call) {
    for (const auto& component : node.Components()) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed && typed->IsEnabled()) {
            call(*typed);
        }
    }
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    ForceRebuildLayoutImmediate(rect.GetNode());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node& node) {
    if (!node.ActiveInHierarchy() && node.Parent()) {
        return;
    }
    const ResolvedRect parent =
        node.Parent() ? RectResolver::Resolve(*node.Parent()) : RectResolver::FullScreen(node);
    for (int axis = 0; axis < 2; ++axis) {
        CalculatePass(node, parent, axis);
        SetPass(node, parent, axis);
    }
}

ResolvedRect LayoutRebuilder::Place(const Node& node, const ResolvedRect& parent) {
    return RectResolver::FillsScreen(node) ? RectResolver::FullScreen(node)
                                           : RectResolver::Child(parent, node);
}

void LayoutRebuilder::CalculatePass(Node& node, const ResolvedRect& parent, int axis) {
    const ResolvedRect self = Place(node, parent);
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            CalculatePass(*child, self, axis);
        }
    }
    ForEachEnabled<LayoutGroup>(node, [&](LayoutGroup& group) {
        if (axis == 0) {
            group.CalculateLayoutInputHorizontal(self);
        } else {
            group.CalculateLayoutInputVertical(self);
        }
    });
}

void LayoutRebuilder::SetPass(Node& node, const ResolvedRect& parent, int axis) {
    const Vector2 before = Place(node, parent).size;
    ForEachEnabled<ContentSizeFitter>(node, [&](ContentSizeFitter& fitter) {
        fitter.SetLayoutAlongAxis(axis, before, parent.size);
    });
    const ResolvedRect self = Place(node, parent);
    ForEachEnabled<LayoutGroup>(node, [&](LayoutGroup& group) {
        if (axis == 0) {
            group.SetLayoutHorizontal(self);
        } else {
            group.SetLayoutVertical(self);
        }
    });
    for (const auto& child : node.Children()) {
        if (child->ActiveSelf()) {
            SetPass(*child, self, axis);
        }
    }
}

}  // namespace halden::engine
