/*
 * Plays sound clips through OpenAL, with one source for each voice and one buffer for each clip,
 * shared by its voices. StartVoice uploads the clip if needed and hands out an id; the other voice
 * calls look that id up and do nothing, or return a neutral value, when it is gone. A voice owns a
 * share of its clip while a buffer entry only watches it, so a buffer outlives every voice using
 * it. Update must run regularly to release finished voices and the buffers of dead clips. Without
 * a device no voice is ever made, so the voice calls stay harmless.
 */
#include "engine/backend/OpenAlAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace petri::engine::backend {

OpenAlAudio::~OpenAlAudio() {
    // Sources go first because OpenAL refuses to delete a buffer still attached to one. Both need
    // the context, which in turn goes before its device.
    for (auto& [id, v] : voices) Release(v);
    voices.clear();
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
    buffers.clear();
    if (context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
}

namespace {

// Keeps the sound libraries' own start-up chatter (OpenAL's and the sound system's error
// lines when the machine has no sound card) off the terminal while the device opens; the
// game says in its own log what came of it. OpenAL's later logging is off too unless the
// player asked for it with ALSOFT_LOGLEVEL.
class QuietStderr {
public:
    QuietStderr() {
        ::setenv("ALSOFT_LOGLEVEL", "0", 0);
        // Pushes out text written earlier, so that it still reaches the real stderr.
        std::fflush(stderr);
        saved = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the original descriptor was saved, since it could not be put back
        // otherwise. The whole process's stderr is silent until the destructor runs.
        if (saved >= 0 && devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) ::close(devNull);
    }
    ~QuietStderr() {
        // Text still buffered goes to /dev/null before the real descriptor returns.
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1;
};

}  // namespace

bool OpenAlAudio::Open() {
    {
        // Lives in its own scope so that stderr is restored before the log call below.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
        if (device) {
            context = alcCreateContext(device, nullptr);
            // A device without a usable context is closed again and both pointers cleared, so
            // later checks of either one see the same failure.
            if (!context || !alcMakeContextCurrent(context)) {
                if (context) alcDestroyContext(context);
                alcCloseDevice(device);
                context = nullptr;
                device = nullptr;
            }
        }
    }
    if (!device) {
        Log::Debug("Audio: no sound device could be opened; the game plays silently");
        return false;
    }
    return true;
}

// Returns the clip's cached buffer or converts and uploads one. A failure gives 0 and is not
// cached, so the next start tries again. Entries are keyed by address, and the weak reference
// tells a live clip from a dead one whose address was reused.
ALuint OpenAlAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end() && !it->second.clip.expired()) return it->second.buffer;
    if (it != buffers.end()) {
        // Another clip died at this address; its buffer no longer belongs to anyone.
        alDeleteBuffers(1, &it->second.buffer);
        buffers.erase(it);
    }
    std::vector<std::int16_t> pcm(clip->SampleCount());
    const auto& samples = clip->Samples();
    for (std::size_t i = 0; i < pcm.size(); ++i) {
        // Non-finite samples become silence and the rest are clamped, so the 16-bit cast cannot
        // overflow: 0.5 gives 16384, and -3 gives -32767.
        float s = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
    }
    ALuint buffer = 0;
    // Clears any older error, so the check below reports only on these calls.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Debug("Audio: cannot load clip " + clip->GetName());
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers[clip.get()] = {buffer, clip};
    return buffer;
}

void OpenAlAudio::Apply(ALuint source, const VoiceSettings& s) {
    alSourcef(source, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    // OpenAL accepts only pitches above zero, hence the small lower bound.
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

VoiceId OpenAlAudio::StartVoice(std::shared_ptr<const AudioClip> clip, float offset,
                                const VoiceSettings& settings) {
    if (!context || !clip || clip->SampleCount() == 0) return 0;
    ALuint buffer = BufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: this sound is skipped
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // A relative source left at its default position sits on the listener, so the sound has no
    // distance fading or direction.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    Apply(source, settings);
    alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->Length()));
    alSourcePlay(source);
    VoiceId id = nextId++;
    // 0 is the failure result, so the counter skips it on wrapping.
    if (nextId == 0) nextId = 1;
    voices[id] = {source, std::move(clip), false};
    return id;
}

void OpenAlAudio::UpdateVoice(VoiceId voice, const VoiceSettings& settings) {
    auto it = voices.find(voice);
    if (it != voices.end()) Apply(it->second.source, settings);
}

void OpenAlAudio::PauseVoice(VoiceId voice, bool paused) {
    auto it = voices.find(voice);
    // Playing a source that is already playing restarts it from the beginning, so a call that
    // changes nothing must stop here.
    if (it == voices.end() || it->second.paused == paused) return;
    if (paused) {
        alSourcePause(it->second.source);
    } else {
        alSourcePlay(it->second.source);
    }
    it->second.paused = paused;
}

void OpenAlAudio::StopVoice(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Release(it->second);
    voices.erase(it);
}

void OpenAlAudio::SeekVoice(VoiceId voice, float seconds) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    alSourcef(it->second.source, AL_SEC_OFFSET,
              std::clamp(seconds, 0.0f, it->second.clip->Length()));
}

bool OpenAlAudio::IsVoiceAlive(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    // Paused counts as alive; otherwise Update would release a paused voice and it could not
    // resume.
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

bool OpenAlAudio::IsVoicePaused(VoiceId voice) const {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.paused;
}

float OpenAlAudio::VoiceTime(VoiceId voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return 0.0f;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlAudio::SetMasterVolume(float volume) {
    if (context) alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

// Voices go before buffers: erasing a voice may drop the last share of its clip, whose buffer can
// then be freed in the same pass. An expired clip also means that no voice's source still has the
// buffer attached.
void OpenAlAudio::Update(float /*dt*/) {
    for (auto it = voices.begin(); it != voices.end();) {
        if (!IsVoiceAlive(it->first)) {
            Release(it->second);
            it = voices.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudio::Release(Voice& voice) {
    if (voice.source) {
        alSourceStop(voice.source);
        // Detaches the buffer so that it can be deleted later; zeroing the source below makes a
        // second Release do nothing.
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
    }
}

}  // namespace petri::engine::backend
