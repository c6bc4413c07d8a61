// The line of descent lists generations as tappable rows in a scrolled column under a
// short heading; each row's dot wears the generation's smell-signal colour, and a thin
// stem joins it to the newer generation above, so the column reads as one line.

#include "scenes/MainSceneLineageView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "localisation/LGKey.h"
#include "simulation/LineageView.h"

namespace petri {

using engine::Color;
using engine::UiFactory;
using engine::UiPlace;

namespace {

// Canvas units, y growing downwards. The tops are written out rather than computed, so a changed
// height means moving what stands below it: the subject ends at 104 + 48 = 152, where the shown
// line starts, and that one ends at 192, where the hint starts.
struct LineageViewLayout {
    float corner = 32.0f;
    float inset = 30.0f;
    float closeSize = 96.0f;
    float closeInset = 20.0f;
    // The heading: title, whose line it is, how much of it the rows show, the hint.
    float titleTop = 28.0f;
    float titleHeight = 70.0f;
    float subjectTop = 104.0f;
    float subjectHeight = 48.0f;
    float shownTop = 152.0f;
    float hintTop = 192.0f;
    float noteHeight = 40.0f;
    // Clear of the hint, which ends at 192 + 40 = 232.
    float rowsTop = 244.0f;
    float rowsBottomGap = 30.0f;
    // One row: the dot and its stem, the generation, the changes, the folded note.
    float rowStep = 132.0f;
    // Must stay below rowStep; the difference, 132 - 120 = 12, is the gap between rows.
    float rowHeight = 120.0f;
    float dotSize = 52.0f;
    float dotX = 18.0f;
    float stemWidth = 6.0f;
    float generationX = 84.0f;
    float generationWidth = 150.0f;
    float changesX = 236.0f;
    // The changes end at 6 + 78 = 84, exactly where the folded note begins, and the note ends at
    // 116, inside the row's 120.
    float changesTop = 6.0f;
    float changesHeight = 78.0f;
    float foldedTop = 84.0f;
    float foldedHeight = 32.0f;
    int titleFont = 44;
    int closeFont = 44;
    int subjectFont = 32;
    int noteFont = 26;
    int generationFont = 36;
    int changesFont = 26;
    int foldedFont = 24;

    Color panel{0.07f, 0.09f, 0.13f, 0.96f};
    Color close{0.75f, 0.3f, 0.3f, 1.0f};
    Color title{0.95f, 0.97f, 1.0f, 1.0f};
    Color value{0.95f, 0.97f, 1.0f, 1.0f};
    Color note{0.7f, 0.78f, 0.86f, 1.0f};
    Color row{0.12f, 0.16f, 0.22f, 1.0f};
    Color stem{0.45f, 0.85f, 0.95f, 0.6f};
};
constexpr LineageViewLayout kView{};

// Fills the fixed part above the scrolled rows. Title and hint carry language keys and join
// LanguageText; the subject and shown lines start empty without a key and are handed over through
// the view's fields.
void BuildHeading(const LineageViewLayout& L, LineageView& view, engine::Transform& back,
                  float width) {
    const float w = width - 2 * L.inset;
    // Narrower by the close button's size so the two don't meet: in a panel 840 wide the title
    // ends at 30 + 684 = 714 and the button starts at 840 - 20 - 96 = 724.
    engine::Text* title = UiFactory::TintedLabel(
        back, "Title", "Lineage",
        UiPlace::TopLeft(L.inset, L.titleTop, w - L.closeSize, L.titleHeight), L.titleFont,
        L.title);
    title->GetGameObject().AddComponent<LGKey>("lineage_title");
    view.LanguageText.emplace_back(title);
    view.subjectText = UiFactory::TintedLabel(
        back, "Subject", "", UiPlace::TopLeft(L.inset, L.subjectTop, w, L.subjectHeight),
        L.subjectFont, L.value);
    view.shownText = UiFactory::TintedLabel(back, "Shown", "",
                                            UiPlace::TopLeft(L.inset, L.shownTop, w, L.noteHeight),
                                            L.noteFont, L.note);
    engine::Text* hint = UiFactory::TintedLabel(
        back, "Hint", "Tap a generation to see its record",
        UiPlace::TopLeft(L.inset, L.hintTop, w, L.noteHeight), L.noteFont, L.note);
    hint->GetGameObject().AddComponent<LGKey>("lineage_hint");
    view.LanguageText.emplace_back(hint);

    // Anchor and pivot are both the top-right corner, so the button keeps its inset at either
    // panel width, and the negative position moves it left and down into the panel.
    UiPlace closePlace;
    closePlace.anchorMin = closePlace.anchorMax = {1.0f, 1.0f};
    closePlace.pivot = {1.0f, 1.0f};
    closePlace.position = {-L.closeInset, -L.closeInset};
    closePlace.size = {L.closeSize, L.closeSize};
    view.btn_close = UiFactory::Button(back, "btn_close", "X", closePlace, L.close);
    if (engine::Transform* caption = view.btn_close->GetTransform().GetChild(0))
        if (auto* t = caption->GetGameObject().GetComponent<engine::Text>()) {
            t->SetColor(L.value);
            t->SetFontSize(L.closeFont);
        }
}

// Makes one row with blank texts and returns its parts for the caller to fill. The whole row is
// the button, with the other parts as its children. Index 0 is the topmost row and the only one
// without a stem.
LineageRow BuildRow(const LineageViewLayout& L, engine::Transform& content, int index,
                    float width) {
    const float y = L.rowStep * static_cast<float>(index);
    LineageRow row;
    engine::Button* button = UiFactory::Button(content, "LineageRow", "",
                                               UiPlace::TopLeft(0, y, width, L.rowHeight), L.row);
    row.button = button;
    engine::Transform& t = button->GetTransform();
    const float dotTop = (L.rowHeight - L.dotSize) * 0.5f;
    if (index > 0) {
        // Up to the lower edge of the newer generation's dot in the row above (the row
        // above is drawn first, so a stem into its dot would cross it); its own end lies
        // under this row's dot, drawn next.
        const float stemX = L.dotX + (L.dotSize - L.stemWidth) * 0.5f;
        // Dot top is (120 - 52) / 2 = 34, so up is 132 - 34 - 52 = 46. The stem is 46 + 34 + 26 =
        // 106 long and ends at this dot's centre. It reaches into the row above, so as a raycast
        // target it could take that row's taps.
        const float up = L.rowStep - dotTop - L.dotSize;
        UiFactory::Panel(t, "Stem",
                         UiPlace::TopLeft(stemX, -up, L.stemWidth, up + dotTop + L.dotSize * 0.5f),
                         L.stem)
            ->SetRaycastTarget(false);
    }
    // Added after the stem because later siblings draw on top. No colour is passed here; the dot
    // is handed over in row.dot.
    engine::Image* dot =
        UiFactory::Panel(t, "Dot", UiPlace::TopLeft(L.dotX, dotTop, L.dotSize, L.dotSize));
    dot->SetShape(engine::Image::Shape::Circle);
    dot->SetRaycastTarget(false);
    row.dot = dot;
    row.generation = UiFactory::TintedLabel(
        t, "GenerationText", "", UiPlace::TopLeft(L.generationX, 0, L.generationWidth, L.rowHeight),
        L.generationFont, L.value);
    // Changes and folded note share this width, which leaves half an inset free at the right: 780
    // - 236 - 15 = 529 for a row 780 wide.
    const float rest = width - L.changesX - L.inset * 0.5f;
    row.changes = UiFactory::TintedLabel(
        t, "Changes", "", UiPlace::TopLeft(L.changesX, L.changesTop, rest, L.changesHeight),
        L.changesFont, L.value, engine::TextAnchor::UpperLeft);
    row.folded = UiFactory::TintedLabel(
        t, "Folded", "", UiPlace::TopLeft(L.changesX, L.foldedTop, rest, L.foldedHeight),
        L.foldedFont, L.note);
    return row;
}

}  // namespace

LineageView* BuildLineageView(engine::Transform& parent, float width, float height) {
    const auto& L = kView;
    engine::Image* back =
        UiFactory::Panel(parent, "LineageView", UiPlace::At(0, 0, width, height), L.panel);
    back->SetShape(engine::Image::Shape::RoundedRectangle);
    back->SetCornerRadius(L.corner);
    auto* view = back->GetGameObject().AddComponent<LineageView>();
    BuildHeading(L, *view, back->GetTransform(), width);

    const float rowsWidth = width - 2 * L.inset;
    // The viewport takes the height left under the heading: 1780 - 244 - 30 = 1506 in the tall
    // panel, 946 in one 1220 high.
    view->scroll = UiFactory::ScrollView(
        back->GetTransform(), "Rows",
        UiPlace::TopLeft(L.inset, L.rowsTop, rowsWidth, height - L.rowsTop - L.rowsBottomGap), 0.0f);
    // The same step BuildRow multiplies by the index, so both must come from this one value.
    view->rowStep = L.rowStep;
    // Kept in the view and called after this function has returned, so the width is captured by
    // value; kView is a namespace constant and needs no capture.
    view->makeRow = [rowsWidth](engine::Transform& content, int index) {
        return BuildRow(kView, content, index, rowsWidth);
    };
    back->GetGameObject().SetActive(false);
    return view;
}

}  // namespace petri
