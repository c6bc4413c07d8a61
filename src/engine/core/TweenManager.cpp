#include "engine/core/TweenManager.h"

namespace petri::engine {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Advance(float) {}
void TweenManager::Clear() {}

}  // namespace petri::engine
