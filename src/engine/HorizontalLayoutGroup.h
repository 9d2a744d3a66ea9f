// Lays out its children in a row, from the left.
#pragma once

#include "engine/HorizontalOrVerticalLayoutGroup.h"

namespace halden::engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace halden::engine
