// The family tree panel: a heading, a tab per chosen design, and the branches as rows in a
// scrolled column, each indented under the branch it grew from. Its open button, placed
// where the dish's panels leave room, has the run-speed button's look.

#include "scenes/MainSceneTreeView.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "scenes/MainScene.h"
#include "scenes/MainScenePanels.h"
#include "scenes/ScreenShape.h"
#include "simulation/DishControls.h"
#include "simulation/GameManager.h"
#include "simulation/LineageTreeView.h"
#include "simulation/LineageView.h"

namespace petri {

using engine::Color;
using engine::UiFactory;
using engine::UiPlace;

namespace {

// Sizes, fonts and colours of the tree panel, so that both window shapes share one set of building
// functions. The tops are measured from the panel's upper edge and stack without overlap: the
// title ends at 98, the tabs run from 120 to 190, the summary from 204 to 244, the hint from there
// to 284, and the rows start at 296. Changing one height means moving every top below it.
struct TreeLayout {
    float width = 840.0f;
    float height = 1500.0f;
    float corner = 32.0f;
    float inset = 30.0f;
    float closeSize = 96.0f;
    float closeInset = 20.0f;
    // Heading, the design tabs, the summary and hint.
    float titleTop = 28.0f;
    float titleHeight = 70.0f;
    float tabsTop = 120.0f;
    float tabHeight = 70.0f;
    float tabGap = 12.0f;
    float summaryTop = 204.0f;
    float hintTop = 244.0f;
    float noteHeight = 40.0f;
    float rowsTop = 296.0f;
    float rowsBottomGap = 30.0f;
    // A branch row: indent per level (deeper levels stay at the last indent), the dot,
    // the generations, the bar of living units and their count.
    float rowStep = 84.0f;
    // Less than rowStep, which leaves a gap of 8 between neighbouring rows.
    float rowHeight = 76.0f;
    float indent = 36.0f;
    // Caps the shift at 6 * 36 = 216, so a very deep branch can't push its dot and text further
    // across the row.
    int deepestIndent = 6;
    float dotSize = 40.0f;
    float dotX = 12.0f;
    float spanX = 64.0f;
    float barWidth = 170.0f;
    float barHeight = 18.0f;
    float livingWidth = 150.0f;
    int titleFont = 44;
    int closeFont = 44;
    int tabFont = 28;
    int noteFont = 26;
    int rowFont = 28;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color value{0.95f, 0.97f, 1.0f, 1.0f};
    Color note{0.7f, 0.78f, 0.86f, 1.0f};
    Color tabText{0.04f, 0.06f, 0.08f, 1.0f};
    Color row{0.12f, 0.16f, 0.22f, 1.0f};
    Color bar{0.45f, 0.85f, 0.95f, 1.0f};
    Color track{1.0f, 1.0f, 1.0f, 0.12f};
};
constexpr TreeLayout kTree{};
// Beside the dish in a landscape window: the height of the column the panels open in.
constexpr TreeLayout kTreeLandscape = [] {
    // Starts from the defaults and changes the height alone; the row area is computed from the
    // height, so it follows by itself.
    TreeLayout l;
    l.height = MainSceneValues::sidePanelTallest;
    return l;
}();
constexpr int kTabs = 4;

// Relies on the factory putting a button's caption in its first child. Gives null for a null
// button or a first child without a Text, so callers test the result before styling it.
engine::Text* CaptionOf(engine::Button* button) {
    engine::Transform* caption = button ? button->GetTransform().GetChild(0) : nullptr;
    return caption ? caption->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

// The open button where the dish's panels leave room for it, in the look of the run-speed
// button (a plain control, not a warning).
engine::Button* BuildOpenButton(engine::Transform& place, int font, DishControls& controls,
                                std::vector<engine::Text*>& labels) {
    engine::Button* speed = controls.BTN_Speed.Get();
    // Stays white when there is no speed button or it carries no Image.
    Color look = Color::White();
    if (auto* image = speed ? speed->GetGameObject().GetComponent<engine::Image>() : nullptr)
        look = image->GetColor();
    engine::Button* open = UiFactory::Button(place, "BTN_Tree", "Tree", UiPlace::Fill(), look);
    if (engine::Text* caption = CaptionOf(open)) {
        if (engine::Text* speedCaption = CaptionOf(speed)) caption->SetColor(speedCaption->GetColor());
        caption->SetFontSize(font);
        caption->GetGameObject().AddComponent<LGKey>("simulation_tree");
        // Handed back through BuildLineageTree's result, unlike the title and hint, which go into
        // the view's own LanguageText.
        labels.push_back(caption);
    }
    return open;
}

// Fills the fixed part above the rows and stores in the view the parts it works with later: tabs,
// summary, close button and translated texts.
void BuildHeading(const TreeLayout& L, LineageTreeView& view, engine::Transform& back) {
    const float w = L.width - 2 * L.inset;
    // Narrowed by the close button's size: with w = 780 the title is 684 wide and ends at x = 714,
    // just short of the button, which begins at 840 - 20 - 96 = 724.
    engine::Text* title = UiFactory::TintedLabel(
        back, "Title", "Family tree",
        UiPlace::TopLeft(L.inset, L.titleTop, w - L.closeSize, L.titleHeight), L.titleFont,
        L.value);
    title->GetGameObject().AddComponent<LGKey>("lineage_tree_title");
    view.LanguageText.emplace_back(title);
    // Three gaps lie between four tabs: (780 - 36) / 4 = 186 each. They start at 30, 228, 426 and
    // 624, and the last ends at 810, level with the right inset.
    const float tabWidth = (w - L.tabGap * (kTabs - 1)) / kTabs;
    for (int i = 0; i < kTabs; ++i) {
        engine::Button* tab = UiFactory::Button(
            back, "LineageTreeTab" + std::to_string(i), "",
            UiPlace::TopLeft(L.inset + (tabWidth + L.tabGap) * static_cast<float>(i), L.tabsTop,
                             tabWidth, L.tabHeight));
        if (auto* image = tab->GetGameObject().GetComponent<engine::Image>()) {
            image->SetShape(engine::Image::Shape::RoundedRectangle);
            image->SetCornerRadius(12.0f);
        }
        if (engine::Text* caption = CaptionOf(tab)) {
            caption->SetColor(L.tabText);
            caption->SetFontSize(L.tabFont);
        }
        // Added from left to right, so a tab's index in the view equals its position in the row.
        view.tabs.emplace_back(tab);
    }
    view.summaryText = UiFactory::TintedLabel(
        back, "TreeSummary", "", UiPlace::TopLeft(L.inset, L.summaryTop, w, L.noteHeight),
        L.noteFont, L.value);
    engine::Text* hint = UiFactory::TintedLabel(
        back, "Hint", "The largest branches of the living; tap one to see its line",
        UiPlace::TopLeft(L.inset, L.hintTop, w, L.noteHeight), L.noteFont, L.note);
    hint->GetGameObject().AddComponent<LGKey>("lineage_tree_hint");
    view.LanguageText.emplace_back(hint);

    UiPlace closePlace;
    // Anchor and pivot both sit in the top right corner, so the negative offsets below pull the
    // button left and down into the panel, whatever its width.
    closePlace.anchorMin = closePlace.anchorMax = {1.0f, 1.0f};
    closePlace.pivot = {1.0f, 1.0f};
    closePlace.position = {-L.closeInset, -L.closeInset};
    closePlace.size = {L.closeSize, L.closeSize};
    view.btn_close = UiFactory::Button(back, "btn_treeClose", "X", closePlace, L.close);
    if (engine::Text* caption = CaptionOf(view.btn_close.Get())) {
        caption->SetColor(L.value);
        caption->SetFontSize(L.closeFont);
    }
}

// A row's parts at depth 0; PlaceRow moves them in by the branch's depth.
LineageTreeRow BuildRow(const TreeLayout& L, engine::Transform& content, int index, float width) {
    LineageTreeRow row;
    // The row itself is the button, and its parts are children of it. Tops follow from the index:
    // row 3 starts at 3 * 84 = 252 within the scrolled content.
    engine::Button* button =
        UiFactory::Button(content, "LineageBranch", "",
                          UiPlace::TopLeft(0, L.rowStep * static_cast<float>(index), width,
                                           L.rowHeight),
                          L.row);
    row.button = button;
    engine::Transform& t = button->GetTransform();
    engine::Image* dot = UiFactory::Panel(
        t, "Dot", UiPlace::TopLeft(L.dotX, (L.rowHeight - L.dotSize) * 0.5f, L.dotSize, L.dotSize));
    dot->SetShape(engine::Image::Shape::Circle);
    // Keeps the dot from catching a tap meant for the row's button; the bar and track do the same.
    dot->SetRaycastTarget(false);
    row.dot = dot;
    // Wide enough for a summary row's text, which has no bar beside it.
    row.span = UiFactory::TintedLabel(
        t, "Span", "", UiPlace::TopLeft(L.spanX, 0, width - L.livingWidth - L.spanX, L.rowHeight),
        L.rowFont, L.value);
    row.span->SetWrap(false);
    // Shared by the bar and its track so they cover each other exactly. In a row 780 wide they run
    // from x = 460 to 630, where the living count begins.
    const UiPlace barPlace = UiPlace::TopLeft(width - L.livingWidth - L.barWidth,
                                              (L.rowHeight - L.barHeight) * 0.5f, L.barWidth,
                                              L.barHeight);
    engine::Image* bar = UiFactory::Bar(t, "Bar", barPlace, L.bar, 0.0f);
    bar->SetRaycastTarget(false);
    row.bar = bar;
    engine::Image* track = UiFactory::Panel(t, "Track", barPlace, L.track);
    track->SetRaycastTarget(false);
    row.track = track;
    row.living = UiFactory::TintedLabel(
        t, "Living", "",
        UiPlace::TopLeft(width - L.livingWidth, 0, L.livingWidth - 12.0f, L.rowHeight), L.rowFont,
        L.value, engine::TextAnchor::MiddleRight);
    return row;
}

// Shifts the dot and text; the bar, track and count stay put, so they line up down the column
// whatever the depth. Depth 3 gives x = 108, putting the dot at 120 and the text at 172; depth 9
// gives the same 216 as depth 6.
void PlaceRow(const TreeLayout& L, LineageTreeRow& row, std::int32_t depth) {
    const float x = L.indent * static_cast<float>(std::min<std::int32_t>(depth, L.deepestIndent));
    const auto move = [x](engine::Component* c, float baseX) {
        if (!c) return;
        auto& rect = static_cast<engine::RectTransform&>(c->GetTransform());
        // Set from the base position and not added to the current one, so a row can be placed
        // again for another branch without drifting. The vertical position is kept.
        rect.SetAnchoredPosition({baseX + x, rect.AnchoredPosition().y});
    };
    move(row.dot.Get(), L.dotX);
    move(row.span.Get(), L.spanX);
}

}  // namespace

// Builds the panel hidden and wires it to its open button, the Escape handling and the lineage
// view. The result holds the open button's caption, or nothing if no place for that button was
// given.
std::vector<engine::Text*> BuildLineageTree(const MainPanelPlaces& places, DishControls& controls,
                                            engine::Transform& column, LineageView* lineageView) {
    // Chosen once, when the panel is built. Both layouts have static storage, which the row
    // callbacks below depend on.
    const TreeLayout& L = IsLandscapeScreen() ? kTreeLandscape : kTree;
    std::vector<engine::Text*> labels;
    engine::Image* back =
        UiFactory::Panel(column, "LineageTree", UiPlace::At(0, 0, L.width, L.height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    auto* view = back->GetGameObject().AddComponent<LineageTreeView>();
    if (places.treeButton)
        view->btn_open = BuildOpenButton(*places.treeButton, places.treeFont, controls, labels);
    // The button is optional. The listener holds a handle and not the raw pointer, so a tap does
    // nothing once the handle no longer yields a view.
    if (engine::Button* open = view->btn_open.Get())
        open->onClick.AddListener([tree = engine::Handle<LineageTreeView>(view)] {
            if (LineageTreeView* t = tree.Get()) t->Toggle();
        });
    // Returns true only when it closed the panel; a missing or already hidden tree answers false.
    controls.AddEscapeClose([tree = engine::Handle<LineageTreeView>(view)] {
        LineageTreeView* t = tree.Get();
        if (!t || !t->GetGameObject().IsActiveSelf()) return false;
        t->Close();
        return true;
    });
    view->lineageView = lineageView;
    BuildHeading(L, *view, back->GetTransform());
    const float rowsWidth = L.width - 2 * L.inset;
    // Takes what is left under the hint: 1500 - 296 - 30 = 1174 in the default layout, nearly 14
    // rows at a step of 84.
    view->scroll = UiFactory::ScrollView(
        back->GetTransform(), "Branches",
        UiPlace::TopLeft(L.inset, L.rowsTop, rowsWidth, L.height - L.rowsTop - L.rowsBottomGap),
        0.0f);
    // Must be the same step BuildRow uses for its tops, or the view's idea of row positions would
    // differ from the real ones.
    view->rowStep = L.rowStep;
    // The callbacks outlive this call, so they copy a pointer to the static layout instead of
    // capturing the local reference.
    const TreeLayout* layout = &L;
    view->makeRow = [layout, rowsWidth](engine::Transform& content, int index) {
        return BuildRow(*layout, content, index, rowsWidth);
    };
    view->placeRow = [layout](LineageTreeRow& row, int, std::int32_t depth) {
        PlaceRow(*layout, row, depth);
    };
    // Hidden until toggled, once all parts and callbacks are in place.
    back->GetGameObject().SetActive(false);
    return labels;
}

}  // namespace petri
