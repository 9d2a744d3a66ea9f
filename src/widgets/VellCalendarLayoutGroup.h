// The picker's grid: a fixed number of columns whose cells fill the group's
// width exactly, neighbouring cells sharing their one-unit border (spacing
// -1), the cells square or as high as a fixed number of rows allows.
#pragma once

#include "engine/LayoutGroup.h"
#include "engine/Listeners.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"

namespace halden {

class VellCalendarLayoutGroup : public engine::LayoutGroup {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    // Raised with the group after its rectangle changed size and it was laid
    // out again.
    engine::Listeners<VellCalendarLayoutGroup&> OnRectTransformChanged;
    bool m_SquareCell = true;
    bool m_GetOtherRectTranformHeight = false;
    engine::RectTransform* m_RectTransformHeightReference = nullptr;

    // The scene is laid out again before every drawing, so a changed
    // setting shows at the next frame.
    Corner StartCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner corner) { m_StartCorner = corner; }
    Axis StartAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis axis) { m_StartAxis = axis; }
    engine::Vector2 Spacing() const { return m_Spacing; }
    void SetSpacing(engine::Vector2 spacing) { m_Spacing = spacing; }
    // A count below 2 is stored as 1.
    int ConstraintColCount() const { return m_ConstraintColCount; }
    void SetConstraintColCount(int count) { m_ConstraintColCount = count < 2 ? 1 : count; }
    int ConstraintRowCount() const { return m_ConstraintRowCount; }
    void SetConstraintRowCount(int count) { m_ConstraintRowCount = count < 2 ? 1 : count; }

    // From the last layout.
    engine::Vector2 CellSize() const { return cellSize_; }
    engine::Vector2 ContentDimension() const {
        return {TotalPreferredSize(0), TotalPreferredSize(1)};
    }

    void CalculateLayoutInputHorizontal(const engine::ResolvedRect& self) override;
    void CalculateLayoutInputVertical(const engine::ResolvedRect& self) override;
    void SetLayoutHorizontal(const engine::ResolvedRect& self) override;
    void SetLayoutVertical(const engine::ResolvedRect& self) override;

  private:
    void UpdateCellSize(const engine::ResolvedRect& self);
    // Rows the children fill at the fixed column count.
    int Rows(int children) const;

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    engine::Vector2 m_Spacing{-1, -1};
    int m_ConstraintColCount = 7;
    int m_ConstraintRowCount = 5;
    engine::Vector2 cellSize_;
    engine::Vector2 lastSize_{-1, -1};
};

}  // namespace halden
