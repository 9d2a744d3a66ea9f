// The grid layout: cells of one size from a start corner.
#include "engine/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/LayoutUtility.h"
#include "engine/Node.h"

namespace halden::engine {

namespace {
// Measures and places equal cells in a grid. The measuring methods turn the child count and the
// constraint into sizes for the parent layout, and the two layout passes then write the children's
// rectangles. The width has to be settled before the vertical measuring, because a flexible grid
// counts its rows from the columns that fit in it.
int CeilDiv(int a, int b) {
    // Rounds up: 7 children in lines of 3 take (7 + 2) / 3 = 3 lines. A divisor of zero or less,
    // which constraintCount can hold, gives 0 instead of a division by zero.
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

int GridLayoutGroup::CellsThatFit(int axis, float size) const {
    const float step = LayoutUtility::At(cellSize, axis) + LayoutUtility::At(spacing, axis);
    if (step <= 0) {
        return INT_MAX;
    }
    // n cells have only n - 1 gaps, so one spacing is added to the room. With cells of 100,
    // spacing 10 and size 320 without padding, 330 / 110 gives 3. The small extra keeps an exact
    // fit from rounding down to one cell fewer.
    const float room = size - padding.Along(axis) + LayoutUtility::At(spacing, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal(const ResolvedRect&) {
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 1;
    // A flexible grid prefers to be about square, so 10 children ask for 4 columns, while its
    // minimum stays at one.
    int preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount);
    }
    const auto width = [&](int columns) {
        // The last column has no gap after it, so one spacing comes off: 3 columns of 100 with
        // spacing 10 take 320 and the padding.
        return padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) -
               spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical(const ResolvedRect& self) {
    const int count = static_cast<int>(RectChildren().size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        minRows = CeilDiv(count, CellsThatFit(0, self.size.x));
    }
    const float height =
        padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal(const ResolvedRect& self) {
    SetCellsAlongAxis(self, 0);
}

void GridLayoutGroup::SetLayoutVertical(const ResolvedRect& self) {
    SetCellsAlongAxis(self, 1);
}

// Both passes size the cells; the vertical one, with the final width, places them.
void GridLayoutGroup::SetCellsAlongAxis(const ResolvedRect& self, int axis) {
    const auto children = RectChildren();
    const int count = static_cast<int>(children.size());
    if (axis == 0) {
        for (Node* child : children) {
            LayoutUtility::SetInsetAndSizeFromParentEdge(child->Rect(), 0, 0, cellSize.x);
            LayoutUtility::SetInsetAndSizeFromParentEdge(child->Rect(), 1, 0, cellSize.y);
        }
        return;
    }
    int cellCountX = CellsThatFit(0, self.size.x);
    int cellCountY = CellsThatFit(1, self.size.y);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintCount;
        cellCountY = std::max(1, CeilDiv(count, cellCountX));
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintCount;
        cellCountX = std::max(1, CeilDiv(count, cellCountY));
    }
    const bool rowsFirst = startAxis == Axis::Horizontal;
    // The main axis is the one filled first; its cell count decides where a line of children
    // breaks.
    const int cellsPerMainAxis = std::max(1, rowsFirst ? cellCountX : cellCountY);
    const int lines = std::max(1, CeilDiv(count, cellsPerMainAxis));
    // The block is cut down to the cells in use, so that the start offset aligns what is there: 2
    // children where 5 columns fit give a block 2 wide. Across the lines the limit is the number
    // of lines.
    const int actualX = rowsFirst ? std::clamp(cellCountX, 1, std::max(1, count))
                                  : std::clamp(cellCountX, 1, lines);
    const int actualY = rowsFirst ? std::clamp(cellCountY, 1, lines)
                                  : std::clamp(cellCountY, 1, std::max(1, count));
    const float requiredX = actualX * cellSize.x + (actualX - 1) * spacing.x;
    const float requiredY = actualY * cellSize.y + (actualY - 1) * spacing.y;
    const float startX = GetStartOffset(0, requiredX, self.size.x);
    const float startY = GetStartOffset(1, requiredY, self.size.y);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        // With rows first and 3 cells a line, child 4 lands in column 1 of row 1.
        int x = rowsFirst ? i % cellsPerMainAxis : i / cellsPerMainAxis;
        int y = rowsFirst ? i / cellsPerMainAxis : i % cellsPerMainAxis;
        if (fromRight) {
            // Mirrored within the block in use, so an unfilled last line gathers at the start
            // corner: of 3 columns, 0 becomes 2.
            x = actualX - 1 - x;
        }
        if (fromBottom) {
            y = actualY - 1 - y;
        }
        RectTransform& rect = children[static_cast<size_t>(i)]->Rect();
        LayoutUtility::SetInsetAndSizeFromParentEdge(rect, 0, startX + (cellSize.x + spacing.x) * x,
                                                     cellSize.x);
        LayoutUtility::SetInsetAndSizeFromParentEdge(rect, 1, startY + (cellSize.y + spacing.y) * y,
                                                     cellSize.y);
    }
}

}  // namespace halden::engine
