/*
 * Turns changes in a component's switch and its object's activity into lifecycle hooks, and passes
 * timed calls and routines to the engine's scheduler with the component as their owner.
 * RefreshState compares the wanted state with the last one announced, so repeated refreshes run no
 * hook twice. Destruction withdraws whatever the scheduler still holds for the component.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace petri::engine {

Component::~Component() {
    if (Engine::Exists()) {
        Scheduler& s = Engine::Get().GetScheduler();
        s.CancelCalls(*this, nullptr);
        s.StopRoutines(*this);
    }
}

Transform& Component::GetTransform() const { return GetGameObject().GetTransform(); }

void Component::MarkUiChanged() const {
    // A setter may run before the component is attached or its object is in a scene; there is then
    // nothing to mark.
    if (owner && owner->scene) owner->scene->MarkUiChanged();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    MarkUiChanged();
    RefreshState();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner->IsActiveInHierarchy();
}

void Component::RefreshState() {
    if (destroyed || pendingBuild) return;
    bool active = owner->IsActiveInHierarchy();
    if (active && !awoken) {
        // Set before the hook runs, so a refresh triggered from inside Awake does not call Awake
        // again.
        awoken = true;
        Awake();
        if (destroyed) return;
        // Awake may have deactivated its object or disabled itself.
        active = owner->IsActiveInHierarchy();
    }
    // Uses the values left by Awake: if it called SetEnabled(false), this is false and OnEnable
    // does not run.
    bool want = active && enabled && awoken && !destroyRequested;
    if (want && !enabledState) {
        // Recorded before OnEnable, so if that hook disables the component, the nested refresh
        // sees it as enabled and runs the matching OnDisable.
        enabledState = true;
        owner->scene->OnEnabledStateChanged(*this);
        OnEnable();
    } else if (!want && enabledState) {
        enabledState = false;
        OnDisable();
    }
    // Deactivation stops the routines of every component below, disabled ones included
    // (a disabled component keeps running its routines while its object is active).
    if (!active && !destroyed) StopAllCoroutines();
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    // The scheduler is given an absolute due time: at game time 10, a delay of 2.5 is due at 12.5.
    // The zero is the repeat interval of a single call.
    Engine::Get().GetScheduler().AddCall(*this, name, Time::CurrentTime() + delay, 0.0f,
                                         std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate,
                                std::function<void()> call) {
    // A rate of zero or below is passed as 0, the same interval Invoke gives for a single call.
    Engine::Get().GetScheduler().AddCall(*this, name, Time::CurrentTime() + delay,
                                         rate > 0 ? rate : 0.0f, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    Engine::Get().GetScheduler().CancelCalls(*this, &name);
}

void Component::CancelInvoke() { Engine::Get().GetScheduler().CancelCalls(*this, nullptr); }

bool Component::IsInvoking(const std::string& name) const {
    return Engine::Get().GetScheduler().HasCall(*this, name);
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (destroyed || !owner->IsActiveInHierarchy()) {
        // Deactivation stops routines, so one started now would never be stopped by it.
        Log::Debug("StartCoroutine refused: " + owner->GetName() + " is inactive or destroyed");
        return 0;
    }
    return Engine::Get().GetScheduler().AddRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { Engine::Get().GetScheduler().StopRoutine(*this, id); }

void Component::StopAllCoroutines() { Engine::Get().GetScheduler().StopRoutines(*this); }

}  // namespace petri::engine
