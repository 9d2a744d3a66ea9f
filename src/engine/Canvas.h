// The root of a drawn UI tree. Canvases are drawn, and receive touches, in
// the order of their sorting order, then of their creation. A canvas with no
// canvas above it covers the whole screen whatever its rectangle says; one
// nested in another canvas is drawn with its parent, in tree order, unless
// it overrides the sorting and takes its own place in the canvas order.
#pragma once

#include "engine/Component.h"

namespace halden::engine {

class Canvas : public Component {
  public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool override) { overrideSorting_ = override; }

    // No enabled canvas on an ancestor.
    bool IsRootCanvas() const;
    // Takes a place of its own in the canvas order: a root canvas, or a
    // nested one that overrides the sorting.
    bool IsSortingCanvas() const { return overrideSorting_ || IsRootCanvas(); }

  private:
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace halden::engine
