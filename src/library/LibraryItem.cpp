/*
 * Runs one card of the library's grid. InitialLibraryItem fills the card with a design and a copy
 * of a model; after that Update checks each frame whether the card is in view, shows or hides the
 * model when that answer changes, and sets the model root's angle from the clock. Two turns add up
 * on screen: the root's, computed here, and the model's own spin, which its view runs and
 * ShowModel corrects after a pause. Ticking the toggle writes the design and the card into
 * DataCenter's selection tables, which LibraryManager reads for the run and clears on cancel.
 */
#include "library/LibraryItem.h"

#include <cmath>

#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/RectTransform.h"
#include "library/LibraryManager.h"
#include "localisation/LanguageManager.h"
#include "organism/UnitItem.h"

namespace petri {

using engine::GameObject;

void LibraryItem::Start() {
    if (background) color_normal = background->GetColor();
    if (modelRoot) {
        startAngle = static_cast<float>(engine::Random::Range(0, 180));
        startTime = engine::Time::CurrentTime();
        modelBaseRotation = modelRoot->LocalRotation();
        TurnModel();
    }
    if (auto* rect = engine::KindCast<engine::RectTransform>(&GetTransform()))
        canvas = rect->GetCanvas();
    if (BTN_Detail) BTN_Detail->onClick.AddListener([this] { Event_Click_Detail(); });
    if (toggle) toggle->onValueChanged.AddListener([this](bool on) { ToggleValueChanged(on); });
    SetButtonActive(true);
    SetToggleActive(false);
}

void LibraryItem::Update() {
    if (!modelRoot) return;
    const std::uint64_t revision = engine::Engine::Get().CurrentScene().UiRevision();
    // seenKnown forces the first check, because a scene whose revision happens to equal the
    // initial 0 would otherwise look already checked.
    if (!seenKnown || revision != seenAtRevision) {
        seen = InView();
        seenAtRevision = revision;
        seenKnown = true;
    }
    if (seen != modelShown) ShowModel(seen);
    if (seen) TurnModel();
}

void LibraryItem::ShowModel(bool show) {
    modelShown = show;
    for (const auto& handle : modelRenderers)
        if (engine::MeshRenderer* r = handle.Get()) r->SetEnabled(show);
    GameObject* model = itemModel.Get();
    UnitItem* view = model ? model->GetComponent<UnitItem>() : nullptr;
    if (!view) return;
    if (show && view->rotate && view->rotateSpeed != 0) {
        // The spin is worked out from the whole time since spinStartTime and cut to one turn in
        // double, before the narrowing to float can lose precision. At 20 degrees per second, 40
        // seconds give 800, which becomes 80.
        const double spun = std::fmod(
            static_cast<double>(view->rotateSpeed) * (engine::Time::CurrentTime() - spinStartTime),
            360.0);
        model->GetTransform().SetLocalRotation(
            spinBaseRotation *
            glm::angleAxis(glm::radians(static_cast<float>(spun)), engine::Vec3(0, 1, 0)));
    }
    view->SetEnabled(show);
}

void LibraryItem::TurnModel() {
    // With rotateSpeed 30, a start angle of 100 and 50 seconds gone, 1500 degrees leave 60 after
    // whole turns, so the model stands at 160.
    const double turned =
        std::fmod(static_cast<double>(rotateSpeed) * (engine::Time::CurrentTime() - startTime), 360.0);
    const float degrees = startAngle + static_cast<float>(turned);
    // A turn about the model root's own up axis.
    modelRoot->SetLocalRotation(modelBaseRotation *
                                glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)));
}

bool LibraryItem::InView() const {
    const engine::Canvas* c = canvas.Get();
    const auto* rect = engine::KindCast<engine::RectTransform>(&GetTransform());
    // Without a canvas or rect the card counts as in view, so its model is drawn rather than lost.
    // Below, a card that only touches an edge is out: y -200 with height 200 ends at 0.
    if (!c || !rect) return true;
    const engine::UiRect r = rect->ScreenRect();
    const engine::Vec2 view = c->PixelSize();
    return r.x < view.x && r.y < view.y && r.x + r.width > 0.0f && r.y + r.height > 0.0f;
}

void LibraryItem::InitialLibraryItem(const UnitProperty& UP, const GameObject* model, bool refresh) {
    currentUP = UP;
    SetToggleActive(false);
    if (nameText) nameText->SetText(UP.name.value_or(""));
    // Named after the design, so a script (or a test) can reach one card's controls.
    if (toggle) toggle->GetGameObject().SetName("Toggle_" + GetUnitID());
    if (BTN_Detail) BTN_Detail->GetGameObject().SetName("BTN_Detail_" + GetUnitID());
    if (!modelRoot) return;
    modelRoot->SetLocalScale(engine::Vec3(UP.size));
    // Without `refresh` an earlier copy is only forgotten, not destroyed, and would stay under the
    // root; pass false only for a card that has no model yet.
    if (refresh && itemModel) engine::Destroy(itemModel.Get());
    itemModel = nullptr;
    if (!model) {
        engine::Log::Debug("library item without a model: " + UP.name.value_or(""));
        return;
    }
    GameObject* copy = engine::Instantiate(*model, modelRoot.Get());
    itemModel = copy;
    // A carousel instance may be hidden while its carousel is not shown; the card's copy
    // is always seen.
    copy->SetActive(true);
    if (auto* view = copy->GetComponent<UnitItem>()) {
        auto color = DataCenter::unitSignalColor.find(UP.smellType);
        if (color != DataCenter::unitSignalColor.end()) view->SetUnitColor(color->second);
        view->SetBehaivor(true, false);
    }
    engine::Transform& t = copy->GetTransform();
    t.SetLocalPosition(engine::Vec3(0.0f));
    t.SetRotation(engine::QuatFromEulerDegrees(engine::Vec3(45.0f, 0.0f, 45.0f)));
    t.SetLocalScale(engine::Vec3(kModelScale));
    // The tilt above was set as a world rotation, but ShowModel restores the spin as a local one,
    // so the start pose is read back in local terms.
    spinBaseRotation = t.LocalRotation();
    spinStartTime = engine::Time::CurrentTime();
    // The parts drawn now are the ones the card hides while it is out of view.
    modelRenderers.clear();
    modelShown = true;
    // Only parts that are enabled now are kept, so ShowModel(true) cannot switch on a part that
    // was off in the copy.
    for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->IsEnabled()) modelRenderers.emplace_back(r);
}

void LibraryItem::SetToggleActive(bool val) {
    if (toggle) toggle->GetGameObject().SetActive(val);
}

void LibraryItem::SetButtonActive(bool val) {
    if (BTN_Detail) BTN_Detail->GetGameObject().SetActive(val);
}

std::string LibraryItem::GetUnitID() const { return currentUP.id.value_or(""); }

void LibraryItem::InsetBackground(float inset) {
    if (!background) return;
    if (auto* rect = background->GetRectTransform()) {
        rect->SetOffsetMin(engine::Vec2(inset));
        rect->SetOffsetMax(engine::Vec2(-inset));
    }
}

void LibraryItem::SetToNormal() {
    if (background) background->SetColor(color_normal);
    InsetBackground(0.0f);
    // For a ticked card this runs ToggleValueChanged(false), which takes the design out of the
    // selection tables and tweens the scale back to 1; nothing else here resets the scale.
    if (toggle) toggle->SetIsOn(false);
    SetToggleActive(false);
    SetButtonActive(true);
}

void LibraryItem::Event_Click_Detail() {
    LibraryManager* lm = LibraryManager::Instance;
    if (!lm) return;
    // Set before the designer opens, so that RefreshSpecialUnit later knows which card to redraw.
    lm->currentEditUnit = &GetGameObject();
    UnitCreatingPanel* panel =
        lm->CreatingPanel ? lm->CreatingPanel->GetComponent<UnitCreatingPanel>() : nullptr;
    if (panel) panel->initialSelf = false;
    lm->ShowPanelCreating();
    if (panel) panel->ShowUnitProperty(currentUP);
    lm->HapticMedium();
}

void LibraryItem::ToggleValueChanged(bool isOn) {
    const std::string id = GetUnitID();
    LibraryManager* lm = LibraryManager::Instance;
    engine::Transform& self = GetTransform();
    if (isOn) {
        // Checked before the new design goes in: with three selected the fourth still passes, with
        // four the next is refused.
        if (DataCenter::SelectedUnitProperty.Size() <= 3) {
            DataCenter::SelectedUnitProperty.Set(id, currentUP);
            DataCenter::SelectedLibraryItem.Set(id, engine::Handle<LibraryItem>(this));
            if (background) background->SetColor(color_selected);
            InsetBackground(selectedInset);
            engine::Tweens::Scale(self, kSelectedScale, kSelectTweenSeconds);
            if (lm) {
                lm->HapticLight();
                lm->PlaySelectAudio();
            }
            engine::Log::Debug("Select!");
        } else {
            // The fifth is refused: its tick goes away again, and the player is told why.
            if (toggle) toggle->SetIsOnWithoutNotify(false);
            if (lm)
                lm->ShowPassingNotice(LanguageManager::TextOr("library_select_limit", "Up to four designs"),
                                      kLimitNoticeSeconds);
        }
    } else if (DataCenter::SelectedUnitProperty.Contains(id)) {
        DataCenter::SelectedUnitProperty.Remove(id);
        DataCenter::SelectedLibraryItem.Remove(id);
        if (background) background->SetColor(color_normal);
        InsetBackground(0.0f);
        engine::Tweens::Scale(self, 1.0f, kSelectTweenSeconds);
        if (lm) {
            lm->HapticLight();
            lm->PlaySelectAudio();
        }
    }
    // Runs after every outcome. A refused tick leaves the table unchanged, so Play keeps its
    // state; removing the last design disables it.
    if (lm) lm->SetButtonPlayInteractable(!DataCenter::SelectedUnitProperty.Empty());
}

}  // namespace petri
