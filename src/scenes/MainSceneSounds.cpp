/*
 * Puts three audio sources on one holder object (looping music, a chime and a source for bursts)
 * and hands them to the manager. No play call is made here; only clips, looping and volumes are
 * set.
 */
#include "scenes/MainSceneSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "scenes/MainScene.h"
#include "simulation/GameManager.h"

namespace petri {

void AttachMainSounds(GameManager& gm, engine::GameObject& holder) {
    engine::AudioSystem::Ensure(engine::Engine::Get());
    auto* music = holder.AddComponent<engine::AudioSource>();
    music->SetClip(engine::SynthClips::Background());
    music->SetLoop(true);
    music->SetVolume(MainSceneValues::musicVolume);
    auto* start = holder.AddComponent<engine::AudioSource>();
    start->SetClip(engine::SynthClips::StartChime());
    start->SetVolume(MainSceneValues::startVolume);
    // This source gets a volume but no clip; the burst clip is handed over separately as
    // gm.effectClip.
    auto* bursts = holder.AddComponent<engine::AudioSource>();
    bursts->SetVolume(MainSceneValues::burstVolume);
    gm.audio_bgm = music;
    gm.audio_start = start;
    gm.effectAudio = bursts;
    gm.effectClip = engine::SynthClips::Burst();
}

}  // namespace petri
