// Fitting a node to the size of what it holds.
#include "engine/ContentSizeFitter.h"

#include "engine/LayoutUtility.h"
#include "engine/Node.h"

namespace halden::engine {

// Resizes the node along one axis to the minimum or preferred size that LayoutUtility measures,
// and leaves an unconstrained axis untouched.
void ContentSizeFitter::SetLayoutAlongAxis(int axis, Vector2 size, Vector2 parentSize) {
    // Axis 0 is horizontal; any other value is taken as vertical.
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) {
        return;
    }
    const Node& node = GetNode();
    const float wanted = fit == FitMode::MinSize
                             ? LayoutUtility::GetMinSize(node, axis, size)
                             : LayoutUtility::GetPreferredSize(node, axis, size);
    LayoutUtility::SetSizeWithCurrentAnchors(GetNode().Rect(), axis, wanted, parentSize);
}

}  // namespace halden::engine
