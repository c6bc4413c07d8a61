#pragma once
// The player's sharpness, kept with the preferences: read when the page starts, written
// when the player picks another in the settings.

#include "engine/render/FrameSharpness.h"

namespace petri {

class SharpnessPreference {
public:
    /// The preference's key.
    static constexpr const char* kKey = "frame_sharpness";
    /// The stored level; Standard when none is stored or the stored value names none.
    static engine::Sharpness Load();
    static void Save(engine::Sharpness level);
};

}  // namespace petri
