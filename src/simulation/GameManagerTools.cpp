// The tool half of the run controller: the three placeable tools (light, cleaning, heat),
// the sunlight and oxygen switches with their hints, the gravity factor, and the finger
// on the dish.

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "organism/MicroBehaviour.h"
#include "simulation/GameManager.h"
#include "simulation/UIManager.h"

namespace petri {

using engine::GameObject;

namespace {

constexpr float kToolFade = 0.2f;
constexpr float kOffAlpha = 0.2f;
constexpr float kHintIn = 0.5f;
constexpr float kHintOut = 0.2f;
// Counted from the call that shows the hint, so it includes the fade-in: about 2.5 seconds at full
// strength, then the fade-out.
constexpr float kHintShown = 3.0f;
// Targets are placed only this close to the dish's centre.
constexpr float kDishReach = 8.0f;

// A key that is missing from the language table and one with an empty text are treated alike, so a
// hint never appears blank as long as the fallback has words.
std::string HintText(const std::string& key, const char* fallback) {
    auto it = DataCenter::language.find(key);
    if (it == DataCenter::language.end() || it->second.empty()) return fallback;
    return it->second;
}

// Units lie on layer 1; the pick looks nowhere else.
constexpr std::uint32_t kPickMask = 1u << 1;
// A fingertip covers about this much of the screen, in millimetres: a paused tap whose ray
// meets nothing picks the unit nearest to it within this radius.
constexpr float kFingerRadiusMm = 7.0f;
constexpr float kMmPerInch = 25.4f;

// Setting the layer on the root alone would leave the nested parts of a model on their old layer,
// so the walk goes down through all children.
void SetLayerRecursively(GameObject& go, int layer) {
    go.SetLayer(layer);
    engine::Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (engine::Transform* child = t.GetChild(i))
            SetLayerRecursively(child->GetGameObject(), layer);
}

// Null and objects without an Image are ignored, so callers may pass the current tool before one
// has been chosen.
void FadeObjectImage(GameObject* go, float alpha) {
    if (!go) return;
    if (auto* image = go->GetComponent<engine::Image>())
        engine::Tweens::Fade(*image, alpha, kToolFade);
}

}  // namespace

namespace {

// Holds what differs between the three placeable tools, so one function can serve them all. The
// flag points at the shared switch in DataCenter, and writing through it changes the tool's state
// for everyone who reads it.
struct PlaceableTool {
    bool* flag;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Transform> target;
    std::string hintKey;
    const char* fallback;
};

}  // namespace

// A click on the active tool switches it off; a click on another makes that one the only active
// tool. currentTool and currentTarget keep their last values after switching off, so the flags,
// not these handles, tell whether a tool is in use.
static void SelectPlaceable(GameManager& gm, const PlaceableTool& tool) {
    if (*tool.flag) {
        *tool.flag = false;
        FadeObjectImage(gm.currentTool.Get(), kOffAlpha);
    } else {
        // Clearing all three before setting one keeps at most one placeable tool on.
        DataCenter::LightOn = DataCenter::CleanOn = DataCenter::HeatOn = false;
        *tool.flag = true;
        // The old button must be dimmed before currentTool is replaced, or its handle would be
        // lost. Going from light to heat fades the light button to 0.2, then the heat button to 1.
        FadeObjectImage(gm.currentTool.Get(), kOffAlpha);
        gm.currentTool = tool.button ? &tool.button->GetGameObject() : nullptr;
        FadeObjectImage(gm.currentTool.Get(), 1.0f);
        gm.currentTarget = tool.target ? &tool.target->GetGameObject() : nullptr;
        gm.ShowToolHint(HintText(tool.hintKey, tool.fallback));
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

void GameManager::Event_Click_ToolLight() {
    SelectPlaceable(*this,
                    {&DataCenter::LightOn, BTN_Light, targetLight, lgkey_light, "Touch for light"});
}

void GameManager::Event_Click_ToolClean() {
    SelectPlaceable(*this,
                    {&DataCenter::CleanOn, BTN_Clean, targetClean, lgkey_clean, "Touch for Clean"});
}

void GameManager::Event_Click_ToolHeat() {
    SelectPlaceable(*this,
                    {&DataCenter::HeatOn, BTN_Heat, targetHeat, lgkey_heat, "Touch for Heat"});
}

// The sun is a switch of its own and leaves the placeable tools alone. Both branches change the
// flag, button, sun lamp, ambient light and hint together, so that the look of the scene matches
// SunOn.
void GameManager::Event_Click_ToolSun() {
    GameObject* button = BTN_Sun ? &BTN_Sun->GetGameObject() : nullptr;
    if (DataCenter::SunOn) {
        DataCenter::SunOn = false;
        FadeObjectImage(button, kOffAlpha);
        // Night is dim rather than black: the lamp keeps a tenth of its daytime intensity and the
        // ambient light goes to mid grey. Switching on brings back the stored AmbientLight.
        if (light_sun) light_sun->intensity = 0.1f;
        engine::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1.0f});
        ShowToolHint(HintText(lgkey_sun_off, "The sun is setting"));
    } else {
        DataCenter::SunOn = true;
        FadeObjectImage(button, 1.0f);
        if (light_sun) light_sun->intensity = 1.0f;
        engine::RenderSettings::SetAmbientLight(AmbientLight);
        ShowToolHint(HintText(lgkey_sun_on, "the sun rising"));
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

// Changes only the flag, the button and the hint; no oxygen amount is altered here.
void GameManager::Event_Click_ToolOxygen() {
    GameObject* button = BTN_Oxygen ? &BTN_Oxygen->GetGameObject() : nullptr;
    if (DataCenter::OxygenOn) {
        DataCenter::OxygenOn = false;
        FadeObjectImage(button, kOffAlpha);
        ShowToolHint(HintText(lgkey_oxygen_off, "lost oxygen"));
    } else {
        DataCenter::OxygenOn = true;
        FadeObjectImage(button, 1.0f);
        ShowToolHint(HintText(lgkey_oxygen_on, "get oxygen"));
    }
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

void GameManager::ShowToolHint(const std::string& str) {
    // Drops the timer of the previous hint. Without this, a hint shown 2 seconds after another
    // would be hidden by the older timer after only 1 second.
    CancelInvoke("HideToolHint");
    if (!toolHint) return;
    // A fade still running from the last hint would go on changing the alpha that is reset below.
    engine::Tweens::Kill(static_cast<const engine::IColorTarget&>(*toolHint.Get()));
    toolHint->SetColor(toolHint->GetColor().WithAlpha(0.0f));
    toolHint->SetText(str);
    engine::Tweens::Fade(*toolHint.Get(), 1.0f, kHintIn);
    Invoke("HideToolHint", kHintShown, [this] { HideToolHint(); });
}

void GameManager::HideToolHint() {
    if (toolHint) engine::Tweens::Fade(*toolHint.Get(), 0.0f, kHintOut);
}

void GameManager::ToolTargetControlTouch() {
    if (!(DataCenter::LightOn || DataCenter::CleanOn || DataCenter::HeatOn)) return;
    if (engine::Input::TouchCount() <= 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    touchStartPos = engine::Vec3(touch.position, 0.0f);
    if (engine::Camera* camera = engine::Camera::Main()) {
        const engine::ViewRay ray = camera->ScreenPointToRay(touch.position);
        const auto hit =
            engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity, layer);
        // Only a point over the dish moves the target; elsewhere it stays where it was. The
        // run keeps the dish point, not the screen's, so it replays on any window.
        if (hit && std::hypot(hit->point.x, hit->point.y) < kDishReach && currentTarget) {
            const engine::Vec2 place{hit->point.x, hit->point.y};
            if (!placeAsked || place != lastPlace)
                RequestRunInput({0, RunInputKind::Place, {place.x, place.y}});
            placeAsked = true;
            lastPlace = place;
        }
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        placeAsked = false;
        RequestRunInput({0, RunInputKind::Lift, {}});
    }
}

void GameManager::PlaceToolTarget(engine::Vec2 place) {
    if (!currentTarget) return;
    if (!currentTarget->IsActiveSelf()) currentTarget->SetActive(true);
    currentTarget->GetTransform().SetLocalPosition({place.x, place.y, 0.0f});
    if (DataCenter::LightOn) DataCenter::getLight = true;
    if (DataCenter::HeatOn) DataCenter::getHeat = true;
}

void GameManager::LiftToolTarget() {
    DataCenter::getLight = false;
    DataCenter::getHeat = false;
    if (currentTarget) currentTarget->SetActive(false);
}

MicroBehaviour* GameManager::UnitNearestOnScreen(const engine::Camera& camera,
                                                 engine::Vec2 point) const {
    if (!ground) return nullptr;
    const float radius = kFingerRadiusMm / kMmPerInch * engine::Device::Dpi();
    MicroBehaviour* nearest = nullptr;
    float best = radius * radius;
    for (engine::Transform* child : ground->GetTransform().Children()) {
        auto* mb = child->GetGameObject().GetComponent<MicroBehaviour>();
        if (!mb || !child->GetGameObject().IsActiveInHierarchy() || mb->unitProperty.dead)
            continue;
        const engine::Vec3 p = camera.WorldToScreenPoint(child->Position());
        const float dx = p.x - point.x;
        const float dy = p.y - point.y;
        if (dx * dx + dy * dy <= best) {
            best = dx * dx + dy * dy;
            nearest = mb;
        }
    }
    return nearest;
}

void GameManager::SelectUnit() {
    if (engine::Input::TouchCount() <= 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Only a fresh touch on the dish picks: a finger still down from a button press (the
    // panel's own close button, say) or a press on the interface is not a pick.
    if (touch.phase != engine::TouchPhase::Began) return;
    if (auto* events = engine::EventSystem::Current())
        if (!events->RaycastAll(touch.position).empty()) return;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::ViewRay ray = camera->ScreenPointToRay(touch.position);
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                              kPickMask);
    // Small units are smaller than a fingertip: a ray that meets nothing at all falls back
    // to the unit nearest the finger. Any hit keeps its own meaning.
    MicroBehaviour* mb = nullptr;
    if (hit && hit->gameObject) {
        mb = hit->gameObject->GetComponent<MicroBehaviour>();
    } else if (!hit) {
        mb = UnitNearestOnScreen(*camera, touch.position);
    }
    if (!mb) return;
    engine::Log::Debug("Select!");
    showInfoPanel = false;
    if (CameraInfoModel) CameraInfoModel->SetActive(true);
    if (currentInfoModel) engine::Destroy(currentInfoModel.Get());
    currentInfoModel = nullptr;
    if (mb->unitModel && infoModelRoot) {
        GameObject* copy = engine::Instantiate(*mb->unitModel.Get(), &infoModelRoot->GetTransform());
        if (copy) {
            copy->GetTransform().SetLocalPosition(engine::Vec3(0.0f));
            copy->GetTransform().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            copy->GetTransform().SetLocalScale(engine::Vec3(mb->unitProperty.size));
            // The copy is drawn only by the view's own camera, on its root's layer.
            SetLayerRecursively(*copy, infoModelRoot->GetLayer());
            currentInfoModel = copy;
        }
    }
    if (UIManager::Instance) UIManager::Instance->ShowUnitInfoPanel(*mb);
    engine::Haptics::Impact(engine::HapticImpact::Medium);
}

void GameManager::Event_Click_SetGravity() {
    if (!gravityInput) return;
    const std::string text = gravityInput->GetText();
    float value = 0.0f;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    while (end > begin && end[-1] == ' ') --end;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return;  // not a number: keep the old
    // "nan" and "inf" read as numbers, but no gravity can be scaled by them.
    if (!std::isfinite(value)) return;
    RequestRunInput({0, RunInputKind::Gravity, {value}});
}

}  // namespace petri
