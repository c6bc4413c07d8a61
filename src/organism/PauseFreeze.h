#pragma once
// Holding a swimmer still while the run is paused, and letting it go on as it was.

#include "engine/core/Math.h"

namespace petri::engine {
class Rigidbody;
}

namespace petri {

/// What one frame of following the game's pause did.
enum class PauseStep {
    Running,     ///< not paused: go on with the frame
    Resumed,     ///< the pause just ended: the stashed velocities are back
    JustFrozen,  ///< the pause just began: velocities stashed, body stopped
    Frozen,      ///< still paused: body held at rest
};

/// Follows the game's pause flag for one body. `running` is true while the owner is not
/// frozen; the two vectors hold the velocities stashed when the pause began. A missing
/// body only moves the flag. Units and spores both use it, so they freeze and resume
/// alike.
PauseStep FollowGamePause(engine::Rigidbody* body, bool& running, engine::Vec3& velocityBeforePause,
                          engine::Vec3& angularVelocityBeforePause);

}  // namespace petri
