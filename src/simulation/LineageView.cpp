/*
 * Opening the view asks LineagePath for one unit's compacted steps, keeps them beside the unit's
 * id and refits a growing pool of rows to them. A tapped row finds its step by index in that kept
 * list, hides the view and hands the step's node to the UI manager, so row order and step order
 * must stay the same. Closing hides the view too, but turns the game manager's info panel flag
 * back on and switches its camera model off.
 */
#include "simulation/LineageView.h"

#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localisation/LanguageManager.h"
#include "simulation/GameManager.h"
#include "simulation/UIManager.h"

namespace petri {

namespace {

// A row names at most this many changes, the largest first; more would wrap past the
// row on a phone.
constexpr std::size_t kShownChanges = 4;

// `pattern` with "{0}" and "{1}" replaced, in the language's own word order.
std::string Fill(std::string pattern, const std::string& first, const std::string& second = "") {
    // Replaces the first occurrence of each mark, three characters long, and leaves a pattern that
    // lacks a mark as it is. "{0} of {1} generations shown" with "3" and "8" becomes "3 of 8
    // generations shown".
    for (auto [mark, text] : {std::pair{"{0}", &first}, std::pair{"{1}", &second}})
        if (auto at = pattern.find(mark); at != std::string::npos) pattern.replace(at, 3, *text);
    return pattern;
}

}  // namespace

void LineageView::Start() {
    // A second call must not add a second listener to the close button.
    if (connected) return;
    connected = true;
    if (btn_close) btn_close->onClick.AddListener([this] { Close(); });
}

void LineageView::Open(LineageId id) {
    GameManager* gm = GameManager::Instance;
    subject = id;
    // Without a game manager the list is empty, which hides the pooled rows and shows the "no
    // recorded line" text below.
    steps = gm ? LineagePath::Steps(gm->lineage, id) : std::vector<LineageStep>{};
    GetGameObject().SetActive(true);
    LanguageManager::UpdateLanguageText(LanguageText);

    engine::ScrollRect* view = scroll.Get();
    engine::RectTransform* content = view ? view->Content() : nullptr;
    // The pool only grows. Each row gets its listener once, when it is made, and the captured
    // index stays right because rows are never moved or removed. Opening five steps and then three
    // leaves five rows, the last two switched off.
    if (content && makeRow)
        while (rows.size() < steps.size()) {
            const int index = static_cast<int>(rows.size());
            rows.push_back(makeRow(*content, index));
            if (engine::Button* button = rows.back().button.Get())
                button->onClick.AddListener([this, index] { ShowStep(index); });
        }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* button = rows[i].button.Get();
        if (!button) continue;
        button->GetGameObject().SetActive(i < steps.size());
        if (i < steps.size()) FillRow(rows[i], steps[i]);
    }
    // The height follows the steps and not the pooled rows, so hidden rows leave no blank stretch
    // to scroll through.
    if (content) content->SetHeight(rowStep * static_cast<float>(steps.size()));
    if (view) {
        view->StopMovement();
        view->SetVerticalNormalizedPosition(1.0f);
    }

    const LineageNode* own = steps.empty() ? nullptr : &steps.front().node;
    // The generations on the path (a second parent's line may make a generation number
    // larger than the path is long).
    std::size_t generations = 0;
    // A step stands for itself plus the generations folded into it: three steps folding 0, 4 and 1
    // give 1 + 5 + 2 = 8, shown as "3 of 8".
    for (const LineageStep& step : steps) generations += 1 + static_cast<std::size_t>(step.folded);
    if (subjectText)
        subjectText->SetText(
            own ? Fill(LanguageManager::TextOr("lineage_subject", "{0}, generation {1}"),
                       own->designName, std::to_string(own->generation))
                : LanguageManager::TextOr("lineage_none", "This unit has no recorded line."));
    if (shownText)
        shownText->SetText(
            own ? Fill(LanguageManager::TextOr("lineage_shown", "{0} of {1} generations shown"),
                       std::to_string(steps.size()), std::to_string(generations))
                : std::string());
}

void LineageView::FillRow(LineageRow& row, const LineageStep& step) {
    const LineageNode& node = step.node;
    if (engine::Image* dot = row.dot.Get()) {
        auto colour = DataCenter::unitSignalColor.find(node.atBirth.smellType);
        if (colour != DataCenter::unitSignalColor.end()) dot->SetColor(colour->second);
    }
    // Named by its generation (one a line), so a script finds a generation's row.
    if (engine::Button* button = row.button.Get())
        button->GetGameObject().SetName("LineageRow_g" + std::to_string(node.generation));
    if (engine::Text* label = row.generation.Get())
        label->SetText(
            Fill(LanguageManager::TextOr("lineage_generation", "g{0}"), std::to_string(node.generation)));
    std::string text;
    // Only a node without a parent and without changes reads as placed at the start. One that has
    // a parent but no changes says so, and a parentless one with changes still lists them.
    if (node.parent == 0 && step.changes.empty()) {
        text = LanguageManager::TextOr("lineage_placed", "Placed at the start");
    } else if (step.changes.empty()) {
        text = LanguageManager::TextOr("lineage_unchanged", "No change");
    } else {
        for (std::size_t i = 0; i < step.changes.size() && i < kShownChanges; ++i) {
            const LineageChange& c = step.changes[i];
            if (!text.empty()) text += "   ";
            text += LineagePath::Describe(c, LanguageManager::TextOr(c.key, c.title));
        }
        // Six changes give four descriptions and this trailing mark, which tells the player that
        // the list was cut.
        if (step.changes.size() > kShownChanges) text += "   \xE2\x80\xA6";
    }
    if (engine::Text* label = row.changes.Get()) label->SetText(text);
    // The text is set even when nothing was folded, because a reused row would otherwise keep the
    // note from an earlier opening.
    if (engine::Text* label = row.folded.Get())
        label->SetText(step.folded == 1
                           ? LanguageManager::TextOr("lineage_folded_one",
                                                     "+ 1 generation of small changes")
                       : step.folded > 1
                           ? Fill(LanguageManager::TextOr("lineage_folded",
                                                          "+ {0} generations of small changes"),
                                  std::to_string(step.folded))
                           : std::string());
}

void LineageView::ShowStep(int index) {
    // Rows can outnumber the steps after a shorter path is opened, so the index is checked against
    // the current list.
    if (index < 0 || index >= static_cast<int>(steps.size())) return;
    GetGameObject().SetActive(false);
    if (UIManager* ui = UIManager::Instance) ui->ShowLineageRecord(steps[index].node, subject);
}

void LineageView::Close() {
    GetGameObject().SetActive(false);
    if (GameManager* gm = GameManager::Instance) {
        gm->showInfoPanel = true;
        if (gm->CameraInfoModel) gm->CameraInfoModel->SetActive(false);
    }
}

}  // namespace petri
