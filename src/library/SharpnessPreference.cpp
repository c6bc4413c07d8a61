/*
 * Keeps the sharpness level as a text name rather than a number, so loading has to turn the name
 * back into a level.
 */
#include "library/SharpnessPreference.h"

#include "engine/core/Preferences.h"

namespace petri {

engine::Sharpness SharpnessPreference::Load() {
    const std::string stored = engine::Preferences::GetString(kKey, "");
    return engine::SharpnessNamed(stored).value_or(engine::Sharpness::Standard);
}

void SharpnessPreference::Save(engine::Sharpness level) {
    engine::Preferences::SetString(kKey, engine::SharpnessName(level));
}

}  // namespace petri
