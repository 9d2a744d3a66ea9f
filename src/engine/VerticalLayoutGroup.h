// Lays out its children in a column, from the top down.
#pragma once

#include "engine/HorizontalOrVerticalLayoutGroup.h"

namespace halden::engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace halden::engine
