#pragma once
// A component that plays clips: one main clip plus any number of one-shots.

#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/core/Component.h"

namespace petri::engine {

class AudioClip;

/// Plays its clip on the engine's AudioSystem (added on first use if the scene set-up did
/// not add one). Settings may be changed at any time and apply at once, also to sounds
/// already playing. The source falls silent when it is disabled, deactivated or destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;

    /// The main clip. Changing it while playing stops the old clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& GetClip() const { return clip; }

    /// Gain 0..1 (clamped).
    float GetVolume() const { return volume; }
    void SetVolume(float value);
    /// Rate factor (1: as recorded). Values below 0.01 are raised to 0.01.
    float GetPitch() const { return pitch; }
    void SetPitch(float value);
    /// Whether the main clip starts over at its end.
    bool IsLooping() const { return loop; }
    void SetLoop(bool value);
    /// A muted source plays on silently (its time keeps running).
    bool IsMuted() const { return mute; }
    void SetMute(bool value);
    /// Starts playing the clip when the component is first enabled (default false).
    bool GetPlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    /// Plays the main clip from the start (or from SetTime's position), restarting it if
    /// it was playing; a paused source resumes instead. Logs and does nothing without a clip.
    void Play();
    /// Pauses the main clip and the one-shots; Play or UnPause resumes them.
    void Pause();
    /// Resumes after Pause; does nothing when not paused.
    void UnPause();
    /// Stops the main clip and every one-shot.
    void Stop();
    /// Plays `clip` once over whatever else is playing, at volume × volumeScale and the
    /// source's pitch. The main clip is untouched.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    /// True while the main clip or any one-shot is sounding (not while paused).
    bool IsPlaying() const;
    /// Position of the main clip in seconds.
    float GetTime() const;
    /// Moves the main clip to `seconds` (clamped to the clip); before Play, sets where
    /// Play starts.
    void SetTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The engine's backend; with `create`, adds the audio system when there is none.
    IAudioBackend* Backend(bool create = false) const;
    VoiceSettings MainSettings() const;
    VoiceSettings OneShotSettings(float scale) const;
    void PushSettings();
    void PruneOneShots() const;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    bool paused = false;
    float startTime = 0.0f;  // where the next Play starts
    VoiceId mainVoice = 0;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    mutable std::vector<OneShot> oneShots;
};

}  // namespace petri::engine
