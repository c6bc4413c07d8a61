/*
 * Forwards each call to the TweenManager by id, looking the manager up every time instead of
 * keeping a pointer to it. The setters return this handle so that calls can be chained, and
 * without a manager they do nothing.
 */
#include "engine/core/Tween.h"

#include "engine/core/TweenManager.h"

namespace petri::engine {

Tween& Tween::SetEase(Ease ease) {
    if (TweenManager* m = TweenManager::Find()) m->SetEase(id, ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenManager* m = TweenManager::Find()) m->SetDelay(id, seconds);
    return *this;
}

// Without a manager the callback is dropped and never runs.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::Find()) m->SetOnComplete(id, std::move(callback));
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenManager* m = TweenManager::Find()) m->SetOnStart(id, std::move(callback));
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (TweenManager* m = TweenManager::Find()) m->SetLink(id, object);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Find()) m->Kill(id, complete);
}

// With no engine there are no tweens: a kept Tween reads as finished.
bool Tween::IsActive() const {
    TweenManager* m = TweenManager::Find();
    return m && m->IsActive(id);
}

// 0 is also the answer without a manager, so only IsActive tells that case from a tween at its
// start.
float Tween::Elapsed() const {
    TweenManager* m = TweenManager::Find();
    return m ? m->Elapsed(id) : 0.0f;
}

}  // namespace petri::engine
