#pragma once
// The family tree of one chosen design, opened from the dish's controls: its living
// lineages as branches (see LineageTree), one row each, indented under the branch they
// grew from, with a dot in the branch's smell-signal colour, its generations and a bar of
// its living units. A tab per chosen design, in the design's identity colour. Tapping a
// branch opens the line of descent of its youngest living unit.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "simulation/LineageTree.h"

namespace petri::engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace petri::engine

namespace petri {

class LineageView;

/// The parts of one branch row, as the scene's row builder makes them.
struct LineageTreeRow {
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> dot;
    engine::Handle<engine::Text> span;
    engine::Handle<engine::Image> bar;
    engine::Handle<engine::Image> track;
    engine::Handle<engine::Text> living;
};

class LineageTreeView : public engine::Component {
public:
    /// The dish's control that opens and closes the tree (connected where it is built: the
    /// tree stays hidden, and so unstarted, until it first opens), and its own close button.
    engine::Handle<engine::Button> btn_open;
    engine::Handle<engine::Button> btn_close;
    /// One tab per design slot; shown for the chosen designs.
    std::vector<engine::Handle<engine::Button>> tabs;
    engine::Handle<engine::Text> summaryText;
    engine::Handle<engine::ScrollRect> scroll;
    /// Labels with a language key (the title, the hint, the open button's caption).
    std::vector<engine::Handle<engine::Text>> LanguageText;
    /// Where a branch's line opens.
    engine::Handle<LineageView> lineageView;

    /// Makes row `index` under `content`; places a row `depth` steps in (scene values).
    std::function<LineageTreeRow(engine::Transform& content, int index)> makeRow;
    std::function<void(LineageTreeRow& row, int index, std::int32_t depth)> placeRow;
    float rowStep = 0.0f;
    /// Branch rows at most; the rest are counted on summary rows.
    std::size_t maxRows = 16;

    void Start() override;

    /// Shows the tree of the chosen design at `design` in the run's order.
    void Open(int design);
    void Close();
    /// Opens the tree on the design shown last, or closes it.
    void Toggle();
    /// The design whose tree is shown (its place in the run's order) and its rows.
    /// (Not "Slot": that names the engine object's own identity.)
    int ShownDesign() const { return shownDesign; }
    const std::vector<LineageBranch>& Branches() const { return branches; }
    const std::vector<LineageTreeRow>& Rows() const { return rows; }

private:
    void OpenBranch(int index);

    int shownDesign = 0;
    std::vector<LineageBranch> branches;
    std::vector<LineageTreeRow> rows;
    bool connected = false;
};

}  // namespace petri
