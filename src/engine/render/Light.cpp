/*
 * Puts lights into a shared registry when they are enabled and takes them out when disabled, so
 * All returns a ready-made list.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/Registry.h"

namespace petri::engine {

using Lights = detail::ComponentRegistry<Light>;

Vec3 Light::Direction() const { return SafeNormalize(GetTransform().Forward()); }

const std::vector<Light*>& Light::All() { return Lights::Items(); }

void Light::OnEnable() { Lights::Add(this); }

void Light::OnDisable() { Lights::Remove(this); }

}  // namespace petri::engine
