// A layout group that puts its children in a row or a column, `spacing`
// apart. Along the other axis each child takes the inner size of the group
// (when it is flexible) or its preferred size, placed at the alignment.
// Controlling a child's size sets it from the child's min, preferred and
// flexible sizes; otherwise the child keeps its own. Forcing expansion
// makes every child flexible, so children share the spare room.
#pragma once

#include "engine/LayoutGroup.h"

namespace halden::engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void CalculateLayoutInputHorizontal(const ResolvedRect& self) override;
    void CalculateLayoutInputVertical(const ResolvedRect& self) override;
    void SetLayoutHorizontal(const ResolvedRect& self) override;
    void SetLayoutVertical(const ResolvedRect& self) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) : isVertical_(isVertical) {}

  private:
    struct ChildSizes {
        float min = 0;
        float preferred = 0;
        float flexible = 0;
    };
    ChildSizes GetChildSizes(const ResolvedRect& self, const Node& child, int axis) const;
    void CalcAlongAxis(const ResolvedRect& self, int axis);
    void SetChildrenAlongAxis(const ResolvedRect& self, int axis);
    void SetChildrenAcross(const ResolvedRect& self, int axis);
    void SetChildrenAlong(const ResolvedRect& self, int axis);
    void PlaceChild(Node& child, int axis, float position, float size) const;

    bool isVertical_;
};

}  // namespace halden::engine
