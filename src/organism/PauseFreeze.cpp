/*
 * Runs one frame of a pause for a body: the first paused frame stashes both velocities, later ones
 * hold it at zero, and the first unpaused frame puts the stash back.
 */
#include "organism/PauseFreeze.h"

#include "domain/DataCenter.h"
#include "engine/physics/Rigidbody.h"

namespace petri {

using engine::Vec3;

PauseStep FollowGamePause(engine::Rigidbody* body, bool& running, Vec3& velocityBeforePause,
                          Vec3& angularVelocityBeforePause) {
    if (DataCenter::gamePause) {
        PauseStep step = PauseStep::Frozen;
        // Only the first paused frame stashes; a second save would read the zeros set below and
        // the body would resume at rest.
        if (running) {
            if (body) {
                velocityBeforePause = body->GetVelocity();
                angularVelocityBeforePause = body->GetAngularVelocity();
            }
            running = false;
            step = PauseStep::JustFrozen;
        }
        // Held at rest every frame: contacts and the tilt's gravity would nudge it on.
        if (body) {
            body->SetVelocity(Vec3(0.0f));
            body->SetAngularVelocity(Vec3(0.0f));
        }
        return step;
    }
    if (running) return PauseStep::Running;
    if (body) {
        body->SetVelocity(velocityBeforePause);
        body->SetAngularVelocity(angularVelocityBeforePause);
    }
    running = true;
    return PauseStep::Resumed;
}

}  // namespace petri
