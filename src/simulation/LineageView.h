#pragma once
// The family line of a picked unit: one row per step of its compacted path (see
// LineagePath), newest at the top, each with a dot in the step's smell-signal colour, its
// generation and what changed on the way to it. Tapping a row opens that generation's
// record in the info panel; the close button goes back to the dish.
//
// The view stands where the info panel stands and shows instead of it. Rows are made on
// demand by the scene's row builder and reused from one opening to the next.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "simulation/LineageBook.h"
#include "simulation/LineagePath.h"

namespace petri::engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace petri::engine

namespace petri {

/// The parts of one row, as the scene's row builder makes them.
struct LineageRow {
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> dot;
    engine::Handle<engine::Text> generation;
    engine::Handle<engine::Text> changes;
    engine::Handle<engine::Text> folded;
};

class LineageView : public engine::Component {
public:
    engine::Handle<engine::Button> btn_close;
    /// "Generation 37 of coccus" and how many generations the rows show.
    engine::Handle<engine::Text> subjectText;
    engine::Handle<engine::Text> shownText;
    engine::Handle<engine::ScrollRect> scroll;
    /// Labels with a language key (the title, the hint).
    std::vector<engine::Handle<engine::Text>> LanguageText;

    /// Makes row `index` under `content` (a scene value: the layout lives with the scene).
    std::function<LineageRow(engine::Transform& content, int index)> makeRow;
    /// Height of one row in the scrolled content, gap included.
    float rowStep = 0.0f;

    void Start() override;

    /// Shows the path of `id`, newest first, in place of the info panel.
    void Open(LineageId id);
    /// Hides the view and lets the next unit be picked.
    void Close();

    /// The unit whose path is shown, and the steps on the rows.
    LineageId Subject() const { return subject; }
    const std::vector<LineageStep>& Steps() const { return steps; }
    const std::vector<LineageRow>& Rows() const { return rows; }

private:
    void ShowStep(int index);
    void FillRow(LineageRow& row, const LineageStep& step);

    LineageId subject = 0;
    std::vector<LineageStep> steps;
    std::vector<LineageRow> rows;
    bool connected = false;
};

}  // namespace petri
