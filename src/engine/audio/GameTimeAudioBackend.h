#pragma once
// A device's sound, with the game's own clock for every voice.

#include <map>
#include <memory>

#include "engine/audio/HeadlessAudioBackend.h"

namespace petri::engine {

/// Plays every voice on a device backend, but answers every question about a voice
/// (alive, paused, its time) from a headless clock moved by the frame time. Whether a
/// sound is still playing is then a fact of the game's frames, as in a headless run,
/// never of the sound card's pace, so game code that waits for a sound to end behaves the
/// same on any machine and replays the same.
class GameTimeAudioBackend : public IAudioBackend {
public:
    /// Takes the device backend (not null).
    explicit GameTimeAudioBackend(std::unique_ptr<IAudioBackend> device);

    VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                       const VoiceSettings& settings) override;
    void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void StopVoice(VoiceId voice) override;
    void SeekVoice(VoiceId voice, float seconds) override;
    bool IsVoiceAlive(VoiceId voice) const override { return clock.IsVoiceAlive(voice); }
    bool IsVoicePaused(VoiceId voice) const override { return clock.IsVoicePaused(voice); }
    float VoiceTime(VoiceId voice) const override { return clock.VoiceTime(voice); }
    void SetMasterVolume(float volume) override;
    void Update(float dt) override;
    bool IsDevice() const override { return device->IsDevice(); }

private:
    VoiceId DeviceVoice(VoiceId voice) const;

    HeadlessAudioBackend clock;
    std::unique_ptr<IAudioBackend> device;
    std::map<VoiceId, VoiceId> onDevice;  // clock's voice -> the device's
};

}  // namespace petri::engine
