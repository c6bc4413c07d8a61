/*
 * Fills an engine with its input, UI, physics and audio systems, then installs the material copy
 * hook on it.
 */
#include "engine/services/StandardSystems.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MaterialCopyHook.h"
#include "engine/ui/UiSystem.h"

namespace petri::engine {

void AddStandardSystems(Engine& engine) {
    // Finding either of these two systems is enough to trip the assert, so one added by hand
    // before this call trips it as well.
    PETRI_ASSERT(!engine.GetSystem<InputSystem>() && !engine.GetSystem<PhysicsWorld>(),
                 "AddStandardSystems called twice on one engine");
    // The UI reads the touches the input system made, so input comes first.
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<UiSystem>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    engine.AddSystem(std::make_unique<AudioSystem>());
    MaterialCopyHook::Install(engine);
}

}  // namespace petri::engine
