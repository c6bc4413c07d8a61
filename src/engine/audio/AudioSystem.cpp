/*
 * Keeps a backend in place from construction on, so the other methods use it without a null check,
 * and hands it the master volume and each frame's time.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/GameTimeAudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Log.h"

namespace petri::engine {

AudioSystem::AudioSystem() : backend(std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Ensure(Engine& engine) { return engine.System<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> value) {
    if (!value) {
        Log::Debug("AudioSystem: refused a null backend");
        return;
    }
    backend = std::move(value);
    // The new backend has not heard the stored gain: a volume of 0.5 set before the swap would
    // otherwise be lost.
    backend->SetMasterVolume(masterVolume);
}

void AudioSystem::UseDevice(std::unique_ptr<IAudioBackend> device) {
    if (!device) {
        Log::Debug("AudioSystem: refused a null device");
        return;
    }
    // Going through SetBackend sends the gain to the wrapper, which passes it to clock and device.
    SetBackend(std::make_unique<GameTimeAudioBackend>(std::move(device)));
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume = std::clamp(volume, 0.0f, 1.0f);
    backend->SetMasterVolume(masterVolume);
}

void AudioSystem::BeginFrame(float dt) { backend->Update(dt); }

}  // namespace petri::engine
