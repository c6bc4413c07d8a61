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
