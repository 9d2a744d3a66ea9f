// Lays out its children in cells of one size, filling rows (or columns)
// from a start corner; the number of columns or rows is fixed, or as many
// as fit.
#pragma once

#include "engine/LayoutGroup.h"
#include "engine/Vector2.h"

namespace halden::engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal(const ResolvedRect& self) override;
    void CalculateLayoutInputVertical(const ResolvedRect& self) override;
    void SetLayoutHorizontal(const ResolvedRect& self) override;
    void SetLayoutVertical(const ResolvedRect& self) override;

  private:
    // Cells that fit along the axis in `size` (at least one).
    int CellsThatFit(int axis, float size) const;
    void SetCellsAlongAxis(const ResolvedRect& self, int axis);
};

}  // namespace halden::engine
