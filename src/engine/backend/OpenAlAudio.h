#pragma once
// The sound device: each voice is an OpenAL source playing a buffer made from the clip.

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>

#include "engine/audio/IAudioBackend.h"

namespace petri::engine::backend {

/// IAudioBackend on OpenAL. Clips become 16-bit mono buffers, made once per clip and
/// freed when no voice uses them and the clip is gone. Finished voices are reaped in
/// Update. Open() must succeed before use.
class OpenAlAudio : public IAudioBackend {
public:
    OpenAlAudio() = default;
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    /// Opens the default output device; false (logged) when there is none.
    bool Open();

    VoiceId StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                       const VoiceSettings& settings) override;
    void UpdateVoice(VoiceId voice, const VoiceSettings& settings) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void StopVoice(VoiceId voice) override;
    void SeekVoice(VoiceId voice, float seconds) override;
    bool IsVoiceAlive(VoiceId voice) const override;
    bool IsVoicePaused(VoiceId voice) const override;
    float VoiceTime(VoiceId voice) const override;
    bool IsDevice() const override { return true; }
    void SetMasterVolume(float volume) override;
    void Update(float dt) override;

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool paused = false;
    };
    struct Buffer {
        ALuint buffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    static void Apply(ALuint source, const VoiceSettings& settings);
    void Release(Voice& voice);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::map<VoiceId, Voice> voices;
    std::map<const AudioClip*, Buffer> buffers;
    VoiceId nextId = 1;
};

}  // namespace petri::engine::backend
