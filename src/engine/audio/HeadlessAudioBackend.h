#pragma once
// An audio backend without a device: it only keeps each voice's clock.

#include <map>
#include <memory>

#include "engine/audio/IAudioBackend.h"

namespace petri::engine {

/// Plays nothing, but tracks every voice as a device would: time advances by
/// dt × pitch each Update, a non-looping voice ends at the end of its clip, a looping
/// one wraps. Used by tests, benchmarks and --headless runs.
class HeadlessAudioBackend : public IAudioBackend {
public:
    VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                       const VoiceSettings& settings) override;
    void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void StopVoice(VoiceId voice) override;
    void SeekVoice(VoiceId voice, float seconds) override;
    bool IsVoiceAlive(VoiceId voice) const override;
    bool IsVoicePaused(VoiceId voice) const override;
    float VoiceTime(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { masterVolume = volume; }
    void Update(float dt) override;

    /// For tests: voices that exist now, the settings of one, the master gain.
    std::size_t VoiceCount() const { return voices.size(); }
    VoiceSettings SettingsOf(VoiceId voice) const;
    float MasterVolume() const { return masterVolume; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double time = 0.0;
        bool paused = false;
    };
    std::map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    float masterVolume = 1.0f;
};

}  // namespace petri::engine
