// The designer's pointer gestures, read once per frame: press and slide on the size or
// speed row, and sliding the model strip, which snaps by at most one model on release.

#include <cmath>

#include "designer/DesignerLabels.h"
#include "designer/ScrollController.h"
#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kArmSeconds = 0.3f;
constexpr float kTriggerFadeSeconds = 0.1f;
constexpr float kArmedAlpha = 0.3f;
constexpr float kSnapDistance = 2.0f;
constexpr float kSnapSeconds = 0.2f;
// A haptic tick each time the value has moved this far from the last tick.
constexpr float kSizeTick = 0.1f;
constexpr float kSpeedTick = 1.0f;

const char* const kTriggerSize = "TriggerSize";
const char* const kTriggerMaxSpeed = "TriggerMaxSpeed";
const char* const kTriggerSlide = "TriggerSlide";
const char* const kTriggerScroll = "TriggerScroll";

// A missing trigger, or one without an Image, is skipped, so callers can pass whatever the raycast
// or currentTrigger holds without checking it first.
void FadeTrigger(GameObject* trigger, float alpha) {
    if (!trigger) return;
    if (auto* image = trigger->GetComponent<engine::Image>())
        engine::Tweens::Fade(*image, alpha, kTriggerFadeSeconds);
}

}  // namespace

// The first finger alone drives the gestures. A cancelled touch counts as ended, so an interrupted
// press still releases the armed row and snaps the strip. Down is true on the ending frame as
// well, so StepGestures applies that frame's movement before it releases.
void UnitCreatingPanel::TouchControl() {
    if (engine::Input::TouchCount() < 1) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    PointerFrame p;
    p.began = touch.phase == engine::TouchPhase::Began;
    p.ended = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    p.down = true;
    p.position = touch.position;
    p.delta = touch.deltaPosition;
    StepGestures(p);
}

void UnitCreatingPanel::MouseControl() {
    PointerFrame p;
    p.mouse = true;
    p.began = engine::Input::GetMouseButtonDown(0);
    p.down = engine::Input::GetMouseButton(0);
    p.ended = engine::Input::GetMouseButtonUp(0);
    p.position = engine::Input::MousePosition();
    p.delta = p.position - engine::Vec2(prePos);
    StepGestures(p);
}

// The order within a frame matters: the hit test may arm a row or claim the strip, the movement is
// applied next, and the release comes last because it clears the flags that the movement and the
// snap depend on.
void UnitCreatingPanel::StepGestures(const PointerFrame& p) {
    if (p.began) touchStartPos = Vec3(p.position, 0.0f);

    if (p.down) {
        ScrollController* scroller =
            propertyScroll ? propertyScroll->GetGameObject().GetComponent<ScrollController>()
                           : nullptr;
        const bool dragging = scroller && scroller->GetScrollState();
        // The hit test repeats on every held frame until a row is armed, since arming needs time
        // to build up in PressTime. While the property list is itself being dragged no test is
        // made, so scrolling cannot arm a row.
        if (!pressed && !dragging) HitTest(p);

        // A row armed by the hit test just above already slides in this frame. For the mouse that
        // first step is zero, because HitTest has set prePos to the same position.
        if (pressed) {
            float dx = p.delta.x;
            if (p.mouse) {
                currentPos = Vec3(p.position, 0.0f);
                dx = currentPos.x - prePos.x;
            } else {
                currentPos = Vec3(p.delta, 0.0f);
            }
            SlideArmedRow(dx);
            prePos = currentPos;
        }

        if (slideArea && Ground) {
            engine::Transform& g = Ground->GetTransform();
            float dx = p.delta.x;
            // The mouse distance is measured from touchStartPos, which then moves up to the
            // pointer, so each frame adds just its own step. With the pointer at 100, 110 and 115
            // the steps are 10 and 5; without moving the start, the last step would be 15 and the
            // strip would run ahead.
            if (p.mouse) {
                touchEndPos = Vec3(p.position, 0.0f);
                dx = touchEndPos.x - touchStartPos.x;
                touchStartPos = touchEndPos;
            }
            g.SetLocalPosition(g.LocalPosition() + Vec3(dx * slideUnitSpeed, 0.0f, 0.0f));
        }
    }

    if (p.ended) {
        if (!p.mouse) touchEndPos = Vec3(p.position, 0.0f);
        // SnapStrip and ReleaseArmedRow depend on flags set during the press, so both run before
        // the strip flags are cleared for the next one.
        if (slideArea) SnapStrip();
        if (pressed) ReleaseArmedRow();
        slideArea = false;
        scrollArea = false;
    }
}

// Finds what lies under the pointer by object name, so renaming a trigger object in the scene
// disables its gesture. Without an event system or a raycaster nothing is hit and no gesture
// starts.
void UnitCreatingPanel::HitTest(const PointerFrame& p) {
    // While the help overlay covers the panel, the rows under it take no gestures.
    if (DetailPanel && DetailPanel->IsActiveInHierarchy()) return;
    m_EventSystem = engine::EventSystem::Current();
    if (!m_EventSystem || !m_Raycaster) return;
    m_PointerEventData = engine::PointerEventData{};
    m_PointerEventData.position = p.position;
    std::vector<engine::RaycastResult> hits;
    m_Raycaster->Raycast(m_PointerEventData, hits);
    for (const engine::RaycastResult& hit : hits) {
        if (!hit.gameObject) continue;
        const std::string& name = hit.gameObject->GetName();
        if (name == kTriggerSize || name == kTriggerMaxSpeed) {
            // Counting from zero, frames of 1/60 second reach the 0.3 second threshold after about
            // 18 frames on a row.
            PressTime += engine::Time::DeltaTime();
            if (PressTime >= kArmSeconds) {
                pressed = true;
                // The list must not scroll vertically while a finger slides the value;
                // ReleaseArmedRow turns scrolling on again.
                if (propertyScroll) propertyScroll->SetVertical(false);
                PressTime = 0.0f;
                prePos = Vec3(p.mouse ? p.position : p.delta, 0.0f);
                currentTrigger = hit.gameObject;
                FadeTrigger(hit.gameObject, kArmedAlpha);
                if (p.mouse) engine::Log::Debug("Pressed!");
                break;
            }
        } else if (name == kTriggerSlide) {
            // Once a scroll area has been hit, the strip cannot be claimed until the release
            // clears scrollArea, so one press does not begin to slide the strip after it has
            // started on the list.
            if (!scrollArea) slideArea = true;
        } else if (name == kTriggerScroll) {
            scrollArea = true;
        }
    }
}

// Applies one horizontal step to the armed row's value, holds it within the DataCenter limits, and
// then updates the bar and the text. The step is subtracted, so with a positive factor a move to
// the right lowers the value.
void UnitCreatingPanel::SlideArmedRow(float dx) {
    if (!currentTrigger) return;
    const std::string& name = currentTrigger->GetName();
    engine::Text* label = nullptr;
    float value = 0.0f;
    float bound = 1.0f;
    if (name == kTriggerSize) {
        float size = currentSize - dx * slideSize;
        if (size >= DataCenter::maxUnitSize)
            size = DataCenter::maxUnitSize;
        else if (size <= DataCenter::minUnitSize)
            size = DataCenter::minUnitSize;
        // The preview scale runs up to 0.5: a unit at maxUnitSize is shown at 0.5 and one at half
        // that size at 0.25.
        if (currentUnit)
            currentUnit->GetTransform().SetLocalScale(Vec3(1.0f) * size * 0.5f /
                                                      DataCenter::maxUnitSize);
        currentSize = size;
        // tempSize holds the size at the last tick, not at the last frame, so slow slides still
        // add up. Sizes 0.04 and 0.08 away from it stay silent; at 0.12 the tick fires and that
        // size becomes the new reference.
        if (std::fabs(size - tempSize) >= kSizeTick) {
            HapticMedium();
            tempSize = size;
        }
        value = size;
        bound = DataCenter::maxUnitSize;
    } else if (name == kTriggerMaxSpeed) {
        float speed = currentSpeed - dx * slideSpeed;
        if (speed <= DataCenter::minSpeed)
            speed = DataCenter::minSpeed;
        else if (speed >= DataCenter::maxSpeed)
            speed = DataCenter::maxSpeed;
        currentSpeed = speed;
        if (std::fabs(speed - tempSpeed) >= kSpeedTick) {
            HapticMedium();
            tempSpeed = speed;
        }
        value = speed;
        bound = DataCenter::maxSpeed;
    } else {
        return;
    }
    // The row's children are found by position: child 3 is the bar and child 2 the value text.
    // Reordering them in the scene breaks the display. The bar shows value divided by maximum, so
    // at the lower limit it is filled to minimum over maximum, not necessarily empty.
    engine::Transform* row = currentTrigger->GetTransform().Parent();
    if (!row) return;
    if (engine::Transform* bar = row->GetChild(3))
        if (auto* image = bar->GetGameObject().GetComponent<engine::Image>())
            image->SetFillAmount(value / bound);
    if (engine::Transform* text = row->GetChild(2)) {
        label = text->GetGameObject().GetComponent<engine::Text>();
        const std::string shown = FormatFixed2(value);
        if (label) label->SetText(shown);
        // The value label doubles as the field for typing the value: keep the two alike.
        if (auto* field = text->GetGameObject().GetComponent<engine::InputField>())
            field->SetTextWithoutNotify(shown);
    }
}

// Settles the strip on a model after a slide. groundStartPos is the resting place of the current
// model and must move together with UnitIndex, one kModelSpacing per step, or later snaps would
// start from the wrong place.
void UnitCreatingPanel::SnapStrip() {
    if (!Ground) return;
    const float x = Ground->GetTransform().LocalPosition().x;
    const float s = groundStartPos.x;
    // The signed count matters for an empty list: count - 1 is then -1 and no step forward is
    // taken, where an unsigned size would wrap to a huge number.
    const int count = static_cast<int>(UnitModelList.size());
    engine::Transform& g = Ground->GetTransform();
    if (x > s) {
        // With the rest position at 0 and UnitIndex 1, releasing at 2.5 moves the strip one
        // spacing to the right and selects index 0, while releasing at 1.5 returns it to 0. At
        // index 0 it returns however far it was pulled.
        if (x >= s + kSnapDistance && UnitIndex > 0) {
            engine::Tweens::LocalMoveX(g, s + kModelSpacing, kSnapSeconds);
            groundStartPos += Vec3(kModelSpacing, 0.0f, 0.0f);
            UnitIndex = std::max(UnitIndex - 1, 0);
        } else {
            engine::Tweens::LocalMoveX(g, s, kSnapSeconds);
        }
    } else {
        if (x <= s - kSnapDistance && UnitIndex < count - 1) {
            engine::Tweens::LocalMoveX(g, s - kModelSpacing, kSnapSeconds);
            groundStartPos += Vec3(-kModelSpacing, 0.0f, 0.0f);
            UnitIndex = std::min(UnitIndex + 1, count - 1);
        } else {
            engine::Tweens::LocalMoveX(g, s, kSnapSeconds);
        }
    }
    ModelRefresh();
}

// Undoes what arming did in HitTest. currentTrigger keeps its object, but StepGestures does not
// slide it again until pressed is set by a new hit.
void UnitCreatingPanel::ReleaseArmedRow() {
    pressed = false;
    if (propertyScroll) propertyScroll->SetVertical(true);
    PressTime = 0.0f;
    FadeTrigger(currentTrigger.Get(), 0.0f);
    ModelRefresh();
}

}  // namespace petri
