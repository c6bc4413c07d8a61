/*
 * Plays one animation state on the first animator found for the object, entered at a random point;
 * without an animator nothing happens.
 */
#include "sandbox/AnimatorStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"

namespace petri::sandbox {

namespace {
constexpr float kLatestStart = 0.4f;
constexpr float kSlowest = 0.2f;
constexpr float kFastest = 0.4f;
}  // namespace

void AnimatorStart::Start() {
    auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>();
    if (!animator) return;
    animator->Play(kState, 0, engine::Random::Range(0.0f, kLatestStart));
    // A draw of 0.25 stretches a one-second clip to four.
    animator->speed = engine::Random::Range(kSlowest, kFastest);
}

}  // namespace petri::sandbox
