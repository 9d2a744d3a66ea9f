// Base of the layout groups: places the node's active children (those not
// ignoring layout) inside its rectangle, less the padding, gathered at the
// child alignment. A rebuild runs in four passes (LayoutRebuilder): sizes
// wanted along x from the leaves up, widths set from the root down, then the
// same along y, so a wrapped text's height is measured at its final width.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/RectOffset.h"
#include "engine/ResolvedRect.h"
#include "engine/TextAnchor.h"

namespace halden::engine {

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void CalculateLayoutInputHorizontal(const ResolvedRect& self) = 0;
    virtual void CalculateLayoutInputVertical(const ResolvedRect& self) = 0;
    virtual void SetLayoutHorizontal(const ResolvedRect& self) = 0;
    virtual void SetLayoutVertical(const ResolvedRect& self) = 0;

    // What the group asks of its own parent, from the last calculation.
    float TotalMinSize(int axis) const { return totals_[axis].min; }
    float TotalPreferredSize(int axis) const { return totals_[axis].preferred; }
    float TotalFlexibleSize(int axis) const { return totals_[axis].flexible; }

  protected:
    std::vector<Node*> RectChildren() const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Offset from the start edge that gathers `required` units (without
    // padding) at the child alignment within `available`.
    float GetStartOffset(int axis, float required, float available) const;
    // 0 at the start edge (left, top), 1 at the end.
    float AlignmentOnAxis(int axis) const;

  private:
    struct Totals {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };
    Totals totals_[2];
};

}  // namespace halden::engine
