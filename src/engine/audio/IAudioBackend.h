#pragma once
// The seam between audio sources and the sound device.

#include <cstdint>
#include <memory>

namespace petri::engine {

class AudioClip;

/// One playing sound on the backend. 0 is never a valid voice.
using VoiceId = std::uint32_t;

/// How a voice sounds; sent when a voice starts and again whenever a setting changes.
struct VoiceSettings {
    /// Gain 0..1 (mute already folded in: a muted voice arrives with volume 0 and keeps
    /// playing, so its time runs on).
    float volume = 1.0f;
    /// Playback rate factor, > 0 (1: as recorded; 2: an octave up and twice as fast).
    float pitch = 1.0f;
    /// Starts over at the end instead of stopping.
    bool loop = false;
};

/// What an audio device must do for the engine. The AudioSystem owns one backend and
/// calls it from the main thread only; a backend may mix on its own thread internally.
/// The headless backend keeps time for each voice; the desktop backend maps a voice onto
/// an OpenAL source. Calls with an unknown or finished voice id must do nothing (and the
/// queries answer "not playing", time 0).
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    /// Starts `clip` at `offset` seconds into it (clamped to the clip) with `settings`.
    /// The backend keeps the clip alive while the voice exists. Returns the new voice, or
    /// 0 when it cannot play (no device, empty clip).
    virtual VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                               const VoiceSettings& settings) = 0;
    /// Applies new settings to a playing or paused voice.
    virtual void UpdateVoice(VoiceId voice, const VoiceSettings& settings) = 0;
    /// Pauses (true) or resumes (false) a voice; a paused voice keeps its position.
    virtual void PauseVoice(VoiceId voice, bool paused) = 0;
    /// Ends a voice; its id becomes unknown.
    virtual void StopVoice(VoiceId voice) = 0;
    /// Moves a voice to `seconds` into its clip (clamped to the clip).
    virtual void SeekVoice(VoiceId voice, float seconds) = 0;

    /// True while the voice is playing or paused with sound left; false once a
    /// non-looping voice has reached the end of its clip (or was stopped).
    virtual bool IsVoiceAlive(VoiceId voice) const = 0;
    /// True while the voice is paused.
    virtual bool IsVoicePaused(VoiceId voice) const = 0;
    /// Position in seconds within the clip (0 for an unknown voice).
    virtual float VoiceTime(VoiceId voice) const = 0;

    /// Overall gain 0..1 applied on top of every voice.
    virtual void SetMasterVolume(float volume) = 0;
    /// Called once per frame with the frame time in seconds: the headless backend moves
    /// its clocks here; a device backend may reap finished voices.
    virtual void Update(float dt) = 0;
    /// True when voices reach a real sound device (false for the headless backend).
    virtual bool IsDevice() const { return false; }
};

}  // namespace petri::engine
