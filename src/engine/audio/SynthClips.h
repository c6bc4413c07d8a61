#pragma once
// The game's sounds, synthesised in code when first played (no sound files).

#include <memory>

namespace petri::engine {

class AudioClip;

/// Short, soft sounds built from sines and a little noise. Each is made once and then
/// shared; the noise uses its own fixed sequence, so making a clip never draws from the
/// game's random source.
class SynthClips {
public:
    /// A button click (about 40 ms).
    static std::shared_ptr<const AudioClip> Click();
    /// A rising selection blip (about 0.12 s).
    static std::shared_ptr<const AudioClip> Select();
    /// A soft pop for bursts (about 0.3 s); meant to be pitched up and down.
    static std::shared_ptr<const AudioClip> Burst();
    /// A bright three-note chime for the start of a run (about 1.2 s).
    static std::shared_ptr<const AudioClip> StartChime();
    /// A calm pad of two slowly alternating chords (8 s) whose end joins its start, for
    /// looping as background music.
    static std::shared_ptr<const AudioClip> Background();
};

}  // namespace petri::engine
