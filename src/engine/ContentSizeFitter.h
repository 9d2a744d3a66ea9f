// Sizes its own node to the minimum or preferred size of what it holds (a
// layout group's children, a text), along each axis it fits.
#pragma once

#include "engine/Component.h"
#include "engine/Vector2.h"

namespace halden::engine {

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit along the axis; `size` is the node's current size.
    void SetLayoutAlongAxis(int axis, Vector2 size, Vector2 parentSize);
};

}  // namespace halden::engine
