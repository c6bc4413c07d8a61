#pragma once
// The view of one body model: every model template (in the dish, the designer and the
// library list) carries one UnitItem, the only way the rest of the game changes how a
// model looks. It tints the opaque parts with a signal colour, drives and pauses the
// model's swimming animation and turns the model slowly about its up axis.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class GameObject;
class Animator;
}  // namespace petri::engine

namespace petri {

class UnitItem : public engine::Component {
public:
    // ---- fields, in the order the game's data model names them ----

    /// The parts of the model whose materials are tinted.
    std::vector<engine::Handle<engine::GameObject>> modelList;
    /// The model's index in the simulation scene's list of library models.
    std::int32_t modelIndex = 0;
    /// Turning rate, degrees per second.
    std::int32_t rotateSpeed = 0;
    /// The model has an animation to drive.
    bool animated = false;
    /// The model's animation player.
    engine::Handle<engine::Animator> animator;
    /// The model turns.
    bool rotate = true;

    // ---- engine hooks ----
    /// Turning, once per physics step.
    void FixedUpdate() override;

    // ---- operations ----
    /// Tints every material of the modelList parts whose alpha is above 0.5 with `col`
    /// (all four channels); glass-like parts (alpha 0.5 or less) keep their colour.
    void SetUnitColor(engine::Color col);
    /// If animated: the animation player's speed (1 is normal speed).
    void SetAnimtionSpeed(float speed);
    /// If animated: switches the animation player on or off.
    void SetAnimationActive(bool val);
    void SetRotate(bool val) { rotate = val; }
    /// rotate = rot, then SetAnimationActive(playAnim).
    void SetBehaivor(bool rot, bool playAnim);

    /// Materials whose alpha is at most this keep their colour when tinted.
    static constexpr float kGlassAlpha = 0.5f;
};

}  // namespace petri
