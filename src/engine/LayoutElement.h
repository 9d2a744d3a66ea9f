// Overrides the sizes a layout group reads from a node: minimum, preferred
// and flexible width and height (a negative value leaves the node's own),
// or takes the node out of its parent's layout altogether.
#pragma once

#include "engine/Component.h"

namespace halden::engine {

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }
};

}  // namespace halden::engine
