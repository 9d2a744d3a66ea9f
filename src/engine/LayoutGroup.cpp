// What every layout group shares: its children, totals and alignment.
#include "engine/LayoutGroup.h"

#include "engine/LayoutUtility.h"
#include "engine/Node.h"

namespace halden::engine {

// The pointers are borrowed from the node, in sibling order, and hold only while those children
// exist.
std::vector<Node*> LayoutGroup::RectChildren() const {
    std::vector<Node*> children;
    for (const auto& child : GetNode().Children()) {
        if (child->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*child)) {
            children.push_back(child.get());
        }
    }
    return children;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totals_[axis] = {min, preferred, flexible};
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
}

// With 100 available, 40 required, 20 of padding in all and 10 of it at the start, the surplus is
// 40 and a fraction of 0.5 starts at 30. A negative surplus pulls the start back by the same
// fraction.
float LayoutGroup::GetStartOffset(int axis, float required, float available) const {
    const float surplus = available - (required + padding.Along(axis));
    return padding.Start(axis) + surplus * AlignmentOnAxis(axis);
}

}  // namespace halden::engine
