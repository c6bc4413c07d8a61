#include "engine/core/Tween.h"

#include "engine/core/TweenManager.h"

namespace petri::engine {

Tween& Tween::SetEase(Ease ease) {
    TweenManager::Get().SetEase(id, ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager::Get().SetDelay(id, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenManager::Get().SetOnComplete(id, std::move(callback));
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    TweenManager::Get().SetOnStart(id, std::move(callback));
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    TweenManager::Get().SetLink(id, object);
    return *this;
}

void Tween::Kill(bool complete) { TweenManager::Get().Kill(id, complete); }

bool Tween::IsActive() const { return TweenManager::Get().IsActive(id); }

float Tween::Elapsed() const { return TweenManager::Get().Elapsed(id); }

}  // namespace petri::engine
