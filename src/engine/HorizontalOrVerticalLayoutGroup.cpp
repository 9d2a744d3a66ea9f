// Rows and columns of children: sizes wanted, sizes given, places.
#include "engine/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/LayoutUtility.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"

namespace halden::engine {

// Measures children and then places them, one axis at a time, where axis 0 is width and 1 is
// height. The Calculate methods total the children's sizes and store them with
// SetLayoutInputForAxis. The SetLayout methods go through SetChildrenAlongAxis, which picks one
// rule for the line of children and another for the axis across it. Placing along the line reads
// the stored totals, so the Calculate method of that axis has to run first.
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal(const ResolvedRect& self) {
    CalcAlongAxis(self, 0);
}
void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical(const ResolvedRect& self) {
    CalcAlongAxis(self, 1);
}
void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal(const ResolvedRect& self) {
    SetChildrenAlongAxis(self, 0);
}
void HorizontalOrVerticalLayoutGroup::SetLayoutVertical(const ResolvedRect& self) {
    SetChildrenAlongAxis(self, 1);
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const ResolvedRect& self, const Node& child, int axis) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes sizes;
    // A child whose size is not controlled reports its own sizeDelta as both minimum and
    // preferred, so shrinking cannot touch it; forced expansion can still widen its slot.
    if (control) {
        const Vector2 size = RectResolver::Child(self, child).size;
        sizes.min = LayoutUtility::GetMinSize(child, axis, size);
        sizes.preferred = LayoutUtility::GetPreferredSize(child, axis, size);
        sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis, size);
    } else {
        sizes.min = LayoutUtility::At(child.Rect().sizeDelta, axis);
        sizes.preferred = sizes.min;
    }
    if (forceExpand) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(const ResolvedRect& self, int axis) {
    const float combinedPadding = padding.Along(axis);
    // True for the axis across the line: a row (isVertical_ false) gives false on axis 0 and true
    // on axis 1, a column the reverse.
    const bool alongOtherAxis = isVertical_ != (axis == 1);
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;
    const auto children = RectChildren();
    for (const Node* child : children) {
        const ChildSizes sizes = GetChildSizes(self, *child, axis);
        if (alongOtherAxis) {
            totalMin = std::max(sizes.min + combinedPadding, totalMin);
            totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + spacing;
            totalPreferred += sizes.preferred + spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // The loop adds a spacing after each child, one more than there are gaps. With padding 20,
    // spacing 5 and three children of 100, 20 + 3 × 105 = 335 becomes 330. An empty group has no
    // gap to take back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps the preferred total at or above the minimum, so the divisor in SetChildrenAlong is
    // never negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(const ResolvedRect& self, int axis) {
    if (isVertical_ != (axis == 1)) {
        SetChildrenAcross(self, axis);
    } else {
        SetChildrenAlong(self, axis);
    }
}

void HorizontalOrVerticalLayoutGroup::PlaceChild(Node& child, int axis, float position,
                                                 float size) const {
    RectTransform& rect = child.Rect();
    if (axis == 0 ? childControlWidth : childControlHeight) {
        LayoutUtility::SetInsetAndSizeFromParentEdge(rect, axis, position, size);
        return;
    }
    // The child keeps its size and is aligned inside its slot: 120 wide in a slot of 200 with
    // alignment 0.5, it moves in by 40.
    const float own = LayoutUtility::At(rect.sizeDelta, axis);
    LayoutUtility::SetInsetFromParentEdge(rect, axis,
                                          position + (size - own) * AlignmentOnAxis(axis));
}

// Across the line of children: each takes the inner size, within its bounds.
void HorizontalOrVerticalLayoutGroup::SetChildrenAcross(const ResolvedRect& self, int axis) {
    const float size = LayoutUtility::At(self.size, axis);
    const float innerSize = size - padding.Along(axis);
    for (Node* child : RectChildren()) {
        const ChildSizes sizes = GetChildSizes(self, *child, axis);
        // In a group of 300 with padding 40, a flexible child with minimum 50 gets 260, while an
        // inflexible one that prefers 100 stays at 100.
        const float required =
            std::clamp(innerSize, sizes.min, sizes.flexible > 0 ? size : sizes.preferred);
        PlaceChild(*child, axis, GetStartOffset(axis, required, size), required);
    }
}

// Along the line: preferred sizes, shrunk towards the minimums when the room
// is short, the surplus shared by flexibility.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlong(const ResolvedRect& self, int axis) {
    const float size = LayoutUtility::At(self.size, axis);
    const float totalMin = TotalMinSize(axis);
    const float totalPreferred = TotalPreferredSize(axis);
    const float totalFlexible = TotalFlexibleSize(axis);
    float position = padding.Start(axis);
    float itemFlexibleMultiplier = 0;
    const float surplus = size - totalPreferred;
    if (surplus > 0) {
        // With no flexible child to take the surplus, the line is placed as one block by the
        // alignment. Otherwise it starts at the padding and the surplus is divided: 100 spare over
        // flexibilities 1 and 3 gives 25 and 75.
        if (totalFlexible == 0) {
            position = GetStartOffset(axis, totalPreferred - padding.Along(axis), size);
        } else {
            itemFlexibleMultiplier = surplus / totalFlexible;
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise this is how far the room reaches from minimum
    // to preferred: 300 between 200 and 400 gives 0.5, so a child of 50 to 150 gets 100. Below the
    // minimum it stays 0 and the children overflow.
    if (totalMin != totalPreferred) {
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
    }
    for (Node* child : RectChildren()) {
        const ChildSizes sizes = GetChildSizes(self, *child, axis);
        const float childSize = sizes.min + (sizes.preferred - sizes.min) * minMaxLerp +
                                sizes.flexible * itemFlexibleMultiplier;
        PlaceChild(*child, axis, position, childSize);
        // Advances by the slot, not by the child's own size, so an uncontrolled child still uses
        // up its share of the line.
        position += childSize + spacing;
    }
}

}  // namespace halden::engine
