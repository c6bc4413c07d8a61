/*
 * Shows one design's family tree as a scrolling list and leads from a row to its line of descent.
 * Open does the work: it settles which design is meant, takes a fresh set of branches from
 * LineageTree and fills pooled row widgets from them. Tabs and Toggle go through Open as well, so
 * each showing rereads the book, and between calls the branches are a snapshot. Row i always
 * displays branches[i], and the click handlers rely on that pairing.
 */
#include "simulation/LineageTreeView.h"

#include <algorithm>

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "simulation/GameManager.h"
#include "simulation/LineageView.h"
#include "simulation/UIManager.h"

namespace petri {

namespace {

// Replaces the first {0} and then the first {1}; the 3 is the length of a mark. A pattern without
// a mark comes back unchanged, and an omitted second text erases {1}. "g{0}" with "12" gives
// "g12".
std::string Fill(std::string pattern, const std::string& first, const std::string& second = "") {
    for (auto [mark, text] : {std::pair{"{0}", &first}, std::pair{"{1}", &second}})
        if (auto at = pattern.find(mark); at != std::string::npos) pattern.replace(at, 3, *text);
    return pattern;
}

std::string GenerationText(std::int32_t g) {
    return Fill(LanguageManager::TextOr("lineage_generation", "g{0}"), std::to_string(g));
}

}  // namespace

void LineageTreeView::Start() {
    // Listeners add up, so a second run would make each click fire twice.
    if (connected) return;
    connected = true;
    if (btn_close) btn_close->onClick.AddListener([this] { Close(); });
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (engine::Button* tab = tabs[i].Get())
            tab->onClick.AddListener([this, i] { Open(static_cast<int>(i)); });
}

// Open gets the remembered index and clamps it again, in case fewer designs are chosen now.
void LineageTreeView::Toggle() {
    if (GetGameObject().IsActiveSelf())
        Close();
    else
        Open(shownDesign);
}

void LineageTreeView::Open(int which) {
    GameManager* gm = GameManager::Instance;
    // Without a manager designs is 0, and the uses of gm below depend on that: each is reached
    // only when designs is above 0.
    const int designs = gm ? static_cast<int>(std::min(gm->selectedUP.size(), tabs.size())) : 0;
    // With 3 designs, 5 becomes 2 and -1 becomes 0. The zero case is split off because clamp needs
    // its upper bound to be no lower than its lower one.
    shownDesign = designs > 0 ? std::clamp(which, 0, designs - 1) : 0;
    GetGameObject().SetActive(true);
    LanguageManager::UpdateLanguageText(LanguageText);

    // A tab per chosen design in its identity colour; the open one stands out.
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
        engine::Button* tab = tabs[i].Get();
        if (!tab) continue;
        tab->GetGameObject().SetActive(i < designs);
        // Tabs past the chosen designs are hidden above and have no entry in selectedUP to read.
        if (i >= designs) continue;
        if (auto* image = tab->GetGameObject().GetComponent<engine::Image>()) {
            engine::Color c = i < static_cast<int>(gm->identityColors.size())
                                  ? gm->identityColors[i]
                                  : engine::Color::White();
            c.a = i == shownDesign ? 1.0f : 0.35f;
            image->SetColor(c);
        }
        if (engine::Transform* caption = tab->GetTransform().GetChild(0))
            if (auto* text = caption->GetGameObject().GetComponent<engine::Text>())
                text->SetText(gm->selectedUP[i].name.value_or(""));
    }

    const std::string design = designs > 0 ? gm->selectedUP[shownDesign].name.value_or("") : std::string();
    // Nodes are matched by design name, so this must be the same name the placed units were
    // recorded with.
    branches = designs > 0 ? LineageTree::Rows(gm->lineage, design, maxRows)
                           : std::vector<LineageBranch>{};
    const std::int64_t living = designs > 0 ? LineageTree::Living(gm->lineage, design) : 0;
    if (summaryText)
        summaryText->SetText(
            living > 0 ? Fill(LanguageManager::TextOr("lineage_tree_living", "{0} living"),
                              std::to_string(living))
                       : LanguageManager::TextOr("lineage_tree_empty", "No living units"));

    engine::ScrollRect* view = scroll.Get();
    engine::RectTransform* content = view ? view->Content() : nullptr;
    // Rows are only ever added, then reused or hidden, so a listener is attached once per row. It
    // captures the index rather than a reference, since rows may move in memory as it grows and
    // the branch behind an index changes with each Open.
    if (content && makeRow)
        while (rows.size() < branches.size()) {
            const int index = static_cast<int>(rows.size());
            rows.push_back(makeRow(*content, index));
            if (engine::Button* button = rows.back().button.Get())
                button->onClick.AddListener([this, index] { OpenBranch(index); });
        }
    // Starting at 1 keeps the bar's division below valid when there are no branches.
    std::int64_t largest = 1;
    for (const LineageBranch& b : branches) largest = std::max(largest, b.living);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LineageTreeRow& row = rows[i];
        engine::Button* button = row.button.Get();
        if (!button) continue;
        button->GetGameObject().SetActive(i < branches.size());
        if (i >= branches.size()) continue;
        const LineageBranch& b = branches[i];
        if (placeRow) placeRow(row, static_cast<int>(i), b.depth);
        const bool summary = b.hidden > 0;
        // A summary row stands for several branches and has no tip, so it cannot be clicked.
        button->SetInteractable(!summary && b.tip != 0);
        button->GetGameObject().SetName(summary ? "LineageBranchMore"
                                                : "LineageBranch" + std::to_string(i));
        if (engine::Image* dot = row.dot.Get()) {
            dot->GetGameObject().SetActive(!summary);
            auto colour = DataCenter::unitSignalColor.find(b.smell);
            if (colour != DataCenter::unitSignalColor.end()) dot->SetColor(colour->second);
        }
        if (engine::Text* span = row.span.Get()) {
            if (summary && b.hidden == 1)
                span->SetText(LanguageManager::TextOr("lineage_tree_more_one", "+ 1 smaller branch"));
            else if (summary)
                span->SetText(Fill(LanguageManager::TextOr("lineage_tree_more",
                                                           "+ {0} smaller branches"),
                                   std::to_string(b.hidden)));
            else if (b.fromGeneration == b.toGeneration)
                span->SetText(GenerationText(b.fromGeneration));
            else
                span->SetText(GenerationText(b.fromGeneration) + " \xE2\x80\x93 " +
                              GenerationText(b.toGeneration));
        }
        // A summary row's text takes the bar's room: its count stands at the end.
        for (engine::Image* part : {row.bar.Get(), row.track.Get()})
            if (part) part->GetGameObject().SetActive(!summary);
        // Bars are relative to the largest row: 10 living against 40 fills a quarter.
        if (engine::Image* bar = row.bar.Get())
            bar->SetFillAmount(static_cast<float>(b.living) / static_cast<float>(largest));
        if (engine::Text* count = row.living.Get())
            count->SetText(Fill(LanguageManager::TextOr("lineage_tree_living", "{0} living"),
                                std::to_string(b.living)));
    }
    // Height follows the branches shown, not the pooled rows, so hidden leftovers add no empty
    // scrolling space.
    if (content) content->SetHeight(rowStep * static_cast<float>(branches.size()));
    if (view) {
        view->StopMovement();
        view->SetVerticalNormalizedPosition(1.0f);
    }
}

// Repeats the conditions that disable a row's button, so an index without a line to open does
// nothing.
void LineageTreeView::OpenBranch(int index) {
    if (index < 0 || index >= static_cast<int>(branches.size())) return;
    const LineageBranch& b = branches[index];
    if (b.tip == 0 || b.hidden > 0) return;
    LineageView* view = lineageView.Get();
    // Checked before hiding the tree, which would otherwise vanish with nothing in its place.
    if (!view) return;
    GetGameObject().SetActive(false);
    // The line stands where the info panel stands: a panel open there gives way.
    if (UIManager* ui = UIManager::Instance) ui->CloseUnitInfoPanel();
    // The tip travels as an id because the book may have changed since the rows were read.
    view->Open(b.tip);
}

// Only hides the object: shownDesign and the pooled rows stay for the next Open.
void LineageTreeView::Close() { GetGameObject().SetActive(false); }

}  // namespace petri
