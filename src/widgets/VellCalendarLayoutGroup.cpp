// The picker's grid layout: cells that fill the width, placed from a corner.
#include "widgets/VellCalendarLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/LayoutUtility.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"

namespace halden {

using engine::LayoutUtility;
using engine::ResolvedRect;

namespace {
// Division rounded up for a non-negative a: 31 cells in rows of 7 give (31 + 6) / 7 = 5. A divisor
// of zero or less gives 0 instead of dividing.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

int VellCalendarLayoutGroup::Rows(int children) const {
    // The small deduction keeps rounding noise from adding a row to an exact fit: 42 children in 7
    // columns stay at 6 rows, while 43 give 7. No children give 0.
    return static_cast<int>(
        std::ceil(static_cast<double>(children) / m_ConstraintColCount - 0.001));
}

void VellCalendarLayoutGroup::UpdateCellSize(const ResolvedRect& self) {
    // Cells come out slightly wider than an even share, so they fill the width exactly when the
    // spacing is -1 and neighbours share a one-unit edge: a width of 701 with 7 columns gives
    // cells of 101, and 7 * 101 - 6 = 701. Padding is not deducted.
    const float width = (self.size.x - 1) / static_cast<float>(m_ConstraintColCount) + 1;
    float height = width;
    if (!m_SquareCell) {
        // The other rectangle counts only when the flag is set and the reference is present;
        // otherwise the group's own height is divided.
        const float reference =
            m_GetOtherRectTranformHeight && m_RectTransformHeightReference
                ? engine::RectResolver::Size(m_RectTransformHeightReference->GetNode()).y
                : self.size.y;
        height = (reference - 1) / static_cast<float>(m_ConstraintRowCount) + 1;
    }
    cellSize_ = {width, height};
}

void VellCalendarLayoutGroup::CalculateLayoutInputHorizontal(const ResolvedRect& self) {
    UpdateCellSize(self);
    // Every column adds one spacing, so the one after the last column is taken off again. The full
    // column count is used even when there are fewer children.
    const float width = (cellSize_.x + m_Spacing.x) * static_cast<float>(m_ConstraintColCount) +
                        padding.Horizontal() - m_Spacing.x;
    SetLayoutInputForAxis(width, width, -1, 0);
}

void VellCalendarLayoutGroup::CalculateLayoutInputVertical(const ResolvedRect& self) {
    UpdateCellSize(self);
    const int rows = Rows(static_cast<int>(RectChildren().size()));
    const float height =
        static_cast<float>(rows) * (cellSize_.y + m_Spacing.y) + padding.Vertical() - m_Spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void VellCalendarLayoutGroup::SetLayoutHorizontal(const ResolvedRect& self) {
    // Each pass works out the cell size afresh from the rectangle it is given, so none depends on
    // a size left by an earlier pass.
    UpdateCellSize(self);
    for (engine::Node* child : RectChildren()) {
        engine::RectTransform& rect = child->Rect();
        // Only anchors and sizes are set here; SetLayoutVertical places the children on both axes.
        rect.anchorMin = {0, 1};
        rect.anchorMax = {0, 1};
        rect.sizeDelta = cellSize_;
    }
}

void VellCalendarLayoutGroup::SetLayoutVertical(const ResolvedRect& self) {
    UpdateCellSize(self);
    const auto children = RectChildren();
    const int count = static_cast<int>(children.size());
    const int rows = Rows(count);
    const bool rowsFirst = m_StartAxis == Axis::Horizontal;
    // The number of cells laid before the next row or column begins. It is kept at 1 or more
    // because the loop divides by it.
    const int perMainAxis = std::max(1, rowsFirst ? m_ConstraintColCount : rows);
    // Counts the columns really occupied, so a partly filled grid is aligned as a smaller block.
    // Three children in 7 columns use 3 columns and 1 row; filled column by column, 10 children
    // make 2 rows and use 5 columns.
    const int columnsUsed = rowsFirst ? std::clamp(m_ConstraintColCount, 1, std::max(1, count))
                                      : std::clamp(m_ConstraintColCount, 1,
                                                   std::max(1, CeilDiv(count, std::max(1, rows))));
    const int rowsUsed =
        rowsFirst ? std::clamp(rows, 1, std::max(1, CeilDiv(count, m_ConstraintColCount)))
                  : std::clamp(rows, 1, std::max(1, count));
    const engine::Vector2 required{static_cast<float>(columnsUsed) * cellSize_.x +
                                       static_cast<float>(columnsUsed - 1) * m_Spacing.x,
                                   static_cast<float>(rowsUsed) * cellSize_.y +
                                       static_cast<float>(rowsUsed - 1) * m_Spacing.y};
    const float startX = GetStartOffset(0, required.x, self.size.x);
    const float startY = GetStartOffset(1, required.y, self.size.y);
    const bool fromRight =
        m_StartCorner == Corner::UpperRight || m_StartCorner == Corner::LowerRight;
    const bool fromBottom =
        m_StartCorner == Corner::LowerLeft || m_StartCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With 7 columns filled row by row, child 9 lands in column 2 of row 1.
        int column = rowsFirst ? i % perMainAxis : i / perMainAxis;
        int row = rowsFirst ? i / perMainAxis : i % perMainAxis;
        if (fromRight) {
            // Mirrored within the occupied columns, not the configured ones: of 7 in use, column 2
            // becomes 4.
            column = columnsUsed - 1 - column;
        }
        if (fromBottom) {
            row = rowsUsed - 1 - row;
        }
        engine::RectTransform& rect = children[static_cast<size_t>(i)]->Rect();
        LayoutUtility::SetInsetAndSizeFromParentEdge(
            rect, 0, startX + (cellSize_.x + m_Spacing.x) * static_cast<float>(column),
            cellSize_.x);
        LayoutUtility::SetInsetAndSizeFromParentEdge(
            rect, 1, startY + (cellSize_.y + m_Spacing.y) * static_cast<float>(row), cellSize_.y);
    }
    if (self.size.x != lastSize_.x || self.size.y != lastSize_.y) {
        // A negative stored width marks a group not yet laid out, so the first layout records its
        // size without raising the event.
        const bool laidOutBefore = lastSize_.x >= 0;
        // Stored before the event, so a listener that lays the group out again at the same size
        // does not raise it a second time. The children are already in place by then.
        lastSize_ = self.size;
        if (laidOutBefore) {
            OnRectTransformChanged.Invoke(*this);
        }
    }
}

}  // namespace halden
