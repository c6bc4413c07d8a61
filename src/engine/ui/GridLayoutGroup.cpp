/*
 * Places the active child rectangles of a grid row by row from the top left, and can fit the
 * grid's own height to the rows used. Enabling a grid lays it out at once and registers it for
 * LayoutAll, which repeats the layout for the active ones.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace petri::engine {
namespace {
std::vector<GridLayoutGroup*>& Registry() {
    static std::vector<GridLayoutGroup*> list;
    return list;
}
}  // namespace

void GridLayoutGroup::OnEnable() {
    auto& list = Registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    LayoutNow();
}

void GridLayoutGroup::OnDisable() { std::erase(Registry(), this); }

void GridLayoutGroup::SetColumnCount(int count) {
    // CellOffset and the row count divide by this value, so it must stay above 0.
    if (count < 1) {
        Log::Debug("GridLayoutGroup::SetColumnCount: needs at least 1 column");
        return;
    }
    Change(columns, count);
}

Vec2 GridLayoutGroup::CellOffset(int index) const {
    // With 3 columns, index 7 falls in column 1, row 2.
    int col = index % columns;
    int row = index / columns;
    return {paddingLeft + static_cast<float>(col) * (cellSize.x + spacing.x),
            paddingTop + static_cast<float>(row) * (cellSize.y + spacing.y)};
}

void GridLayoutGroup::LayoutNow() {
    auto* self = KindCast<RectTransform>(&GetTransform());
    if (!self) return;
    int index = 0;
    for (Transform* child : self->Children()) {
        auto* rect = KindCast<RectTransform>(child);
        GameObject& object = child->GetGameObject();
        // Hidden and departing children give up their cell to the next one.
        if (!rect || !object.IsActiveSelf() || object.IsBeingDestroyed()) continue;
        Vec2 offset = CellOffset(index++);
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetSizeDelta(cellSize);
        Vec2 pivot = rect->Pivot();
        // Offsets grow downwards while anchored y grows upwards, hence the minus. A 100 x 50 cell
        // at offset 0, 0 with a centred pivot goes to 50, -25.
        rect->SetAnchoredPosition(
            {offset.x + pivot.x * cellSize.x, -(offset.y + (1.0f - pivot.y) * cellSize.y)});
    }
    if (fitHeight) {
        // Rounds up: 7 children in 3 columns take 3 rows. No children give 0 rows, and the max
        // below then keeps the spacing from going negative.
        int rows = (index + columns - 1) / columns;
        float height = paddingTop + static_cast<float>(rows) * cellSize.y +
                       static_cast<float>(std::max(0, rows - 1)) * spacing.y;
        self->SetHeight(height);
    }
}

void GridLayoutGroup::LayoutAll() {
    // Iterates over a copy, so a grid enabled or disabled during a layout cannot invalidate the
    // loop.
    std::vector<GridLayoutGroup*> grids = Registry();
    for (GridLayoutGroup* g : grids)
        if (g->IsActiveAndEnabled()) g->LayoutNow();
}

}  // namespace petri::engine
