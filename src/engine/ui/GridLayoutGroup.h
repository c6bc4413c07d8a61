#pragma once
// Places the children of a rectangle in a grid, row by row, left to right.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace petri::engine {

class RectTransform;

/// Lays out the active children in a fixed number of columns from the top-left corner:
/// child k goes to column k % columns, row k / columns. Each child is anchored to the
/// top-left corner and sized to the cell. A child added as the last one takes the next
/// cell. Layout runs before input and drawing in every frame in which something of the
/// UI changed, and at once on LayoutNow.
class GridLayoutGroup : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Columns (>= 1; smaller values are refused with a log line).
    int ColumnCount() const { return columns; }
    void SetColumnCount(int count);
    /// Cell width and height, canvas units.
    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 size) { Change(cellSize, size); }
    /// Gap between columns (x) and rows (y).
    Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 gap) { Change(spacing, gap); }
    /// Margin before the first column and above the first row.
    float PaddingLeft() const { return paddingLeft; }
    void SetPaddingLeft(float v) { Change(paddingLeft, v); }
    float PaddingTop() const { return paddingTop; }
    void SetPaddingTop(float v) { Change(paddingTop, v); }
    /// When on, the grid's own height grows to hold every row (for scroll content).
    bool FitHeight() const { return fitHeight; }
    void SetFitHeight(bool on) { Change(fitHeight, on); }

    /// Places the children now.
    void LayoutNow();
    /// Top-left based position of cell `index` (x right, y down), canvas units.
    Vec2 CellOffset(int index) const;

    /// Lays out every enabled grid (the UI system's per-frame pass).
    static void LayoutAll();

private:
    // A new grid value moves the cells: the next frame lays them out again.
    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkUiChanged();
    }

    int columns = 3;
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f};
    float paddingLeft = 0.0f;
    float paddingTop = 0.0f;
    bool fitHeight = false;
};

}  // namespace petri::engine
