/*
 * Turns a component's play, pause and setting calls into voices on the audio backend. The source
 * keeps only voice ids: one for the main clip, where 0 means none, and a list for the one-shots,
 * each with its own volume scale. A sound that ends by itself leaves its id behind, so methods ask
 * the backend whether a voice is alive, or prune the list, before relying on it. Setters store the
 * value first and then push it to the voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace petri::engine {
namespace {
constexpr float kMinPitch = 0.01f;
}  // namespace

// The create path goes through System; the other passes on a null from GetSystem, so pausing,
// stopping and queries do nothing when there is no audio system.
IAudioBackend* AudioSource::Backend(bool create) const {
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Get();
    if (create) return &engine.System<AudioSystem>().Backend();
    AudioSystem* system = engine.GetSystem<AudioSystem>();
    return system ? &system->Backend() : nullptr;
}

VoiceSettings AudioSource::MainSettings() const { return {mute ? 0.0f : volume, pitch, loop}; }

// Loop is fixed to false so that a one-shot ends by itself and can be pruned. The product is
// clamped: volume 0.5 with scale 3 gives 1.0, not 1.5.
VoiceSettings AudioSource::OneShotSettings(float scale) const {
    return {mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f), pitch, false};
}

// Const because IsPlaying needs it, hence the mutable list. Without a backend every entry is
// dropped.
void AudioSource::PruneOneShots() const {
    IAudioBackend* b = Backend();
    oneShots.erase(
        std::remove_if(oneShots.begin(), oneShots.end(),
                       [&](const OneShot& s) { return !b || !b->IsVoiceAlive(s.voice); }),
        oneShots.end());
}

void AudioSource::PushSettings() {
    IAudioBackend* b = Backend();
    if (!b) return;
    if (mainVoice) b->UpdateVoice(mainVoice, MainSettings());
    PruneOneShots();
    // Each gain is worked out again from the stored scale: a one-shot at scale 0.5 goes to 0.2
    // when the volume becomes 0.4.
    for (const OneShot& s : oneShots) b->UpdateVoice(s.voice, OneShotSettings(s.scale));
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // Setting the same clip again must not interrupt it or lose its position.
    if (value == clip) return;
    if (IAudioBackend* b = Backend(); b && mainVoice) b->StopVoice(mainVoice);
    mainVoice = 0;
    // A start position set for the old clip means nothing in the new one.
    startTime = 0.0f;
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    PushSettings();
}

void AudioSource::SetPitch(float value) {
    // The finite test comes first because std::clamp and std::max do not reliably filter out NaN.
    // A pitch of 0 becomes 0.01, so the voice still moves forward.
    pitch = std::isfinite(value) ? std::max(value, kMinPitch) : 1.0f;
    PushSettings();
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    PushSettings();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    PushSettings();
}

void AudioSource::Play() {
    IAudioBackend* b = Backend(true);
    if (!b) return;
    if (!clip) {
        Log::Debug("AudioSource: Play without a clip on " + GetGameObject().GetName());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Debug("AudioSource: Play on a disabled source on " + GetGameObject().GetName());
        return;
    }
    // Resuming needs a main voice that still exists; otherwise Play falls through and starts a new
    // one.
    if (paused && mainVoice && b->IsVoiceAlive(mainVoice)) {
        UnPause();
        return;
    }
    UnPause();  // one-shots paused with the source resume with it
    // The old voice must end before its id is overwritten, or nothing could stop it later.
    if (mainVoice) b->StopVoice(mainVoice);
    mainVoice = b->StartVoice(clip, startTime, MainSettings());
    // The position set by SetTime counts for one start; the next Play begins at 0 again.
    startTime = 0.0f;
    paused = false;
}

void AudioSource::Pause() {
    IAudioBackend* b = Backend();
    if (!b || paused) return;
    // The flag is set even when nothing sounds, so a one-shot started later begins paused.
    paused = true;
    if (mainVoice) b->PauseVoice(mainVoice, true);
    PruneOneShots();
    for (const OneShot& s : oneShots) b->PauseVoice(s.voice, true);
}

void AudioSource::UnPause() {
    IAudioBackend* b = Backend();
    if (!b || !paused) return;
    paused = false;
    if (mainVoice) b->PauseVoice(mainVoice, false);
    PruneOneShots();
    for (const OneShot& s : oneShots) b->PauseVoice(s.voice, false);
}

void AudioSource::Stop() {
    IAudioBackend* b = Backend();
    if (!b) return;
    if (mainVoice) b->StopVoice(mainVoice);
    mainVoice = 0;
    for (const OneShot& s : oneShots) b->StopVoice(s.voice);
    oneShots.clear();
    paused = false;
    startTime = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    IAudioBackend* b = Backend(true);
    if (!b) return;
    if (!shot) {
        Log::Debug("AudioSource: PlayOneShot without a clip on " + GetGameObject().GetName());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Debug("AudioSource: PlayOneShot on a disabled source on " + GetGameObject().GetName());
        return;
    }
    float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    PruneOneShots();
    // An id of 0 means that nothing started, so it is not listed.
    if (VoiceId v = b->StartVoice(std::move(shot), 0.0f, OneShotSettings(scale))) {
        oneShots.push_back({v, scale});
        if (paused) b->PauseVoice(v, true);
    }
}

bool AudioSource::IsPlaying() const {
    IAudioBackend* b = Backend();
    if (!b || paused) return false;
    if (mainVoice && b->IsVoiceAlive(mainVoice)) return true;
    PruneOneShots();
    return !oneShots.empty();
}

float AudioSource::GetTime() const {
    IAudioBackend* b = Backend();
    if (b && mainVoice && b->IsVoiceAlive(mainVoice)) return b->VoiceTime(mainVoice);
    // With no live main voice, this is where the next Play would start.
    return startTime;
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0 and so is any position, so the clip has to be set before the
    // time.
    float length = clip ? clip->Length() : 0.0f;
    float t = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    IAudioBackend* b = Backend();
    if (b && mainVoice && b->IsVoiceAlive(mainVoice)) {
        b->SeekVoice(mainVoice, t);
    } else {
        startTime = t;
    }
}

void AudioSource::Awake() {
    // Make sure the system exists before the first frame, so time runs from the start.
    Backend(true);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Stopping, unlike pausing, also forgets the position and the one-shots, so nothing resumes on a
// later enable.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace petri::engine
