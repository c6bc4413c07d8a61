#pragma once
// The engine system that owns the audio backend and moves it on every frame.

#include <memory>

#include "engine/audio/IAudioBackend.h"
#include "engine/core/Engine.h"

namespace petri::engine {

/// Owns the audio backend (headless unless the desktop start-up installs a device one)
/// and updates it at the start of each frame with the frame time.
class AudioSystem : public EngineSystem {
public:
    /// Starts with a HeadlessAudioBackend.
    AudioSystem();
    ~AudioSystem() override;

    /// The engine's audio system (one of its standard systems); asserts that it was added.
    static AudioSystem& Ensure(Engine& engine);

    /// Replaces the backend. Voices of the old backend are lost, so do it at start-up,
    /// before anything plays. A null backend is refused (logged).
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    /// Plays on a sound `device` (a window's or a page's), while every question the game
    /// asks of a voice (still playing, paused, how far) is answered by the game's frames
    /// (GameTimeAudioBackend): the dish waits for sounds to end, so a device's own pace
    /// must never change the run. A null device is refused (logged).
    void UseDevice(std::unique_ptr<IAudioBackend> device);
    IAudioBackend& Backend() { return *backend; }

    /// Overall gain 0..1 (clamped), kept across backend changes.
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float volume);

    void BeginFrame(float dt) override;

private:
    std::unique_ptr<IAudioBackend> backend;
    float masterVolume = 1.0f;
};

}  // namespace petri::engine
