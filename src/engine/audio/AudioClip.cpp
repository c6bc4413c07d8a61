/*
 * Builds clips from ready samples or from a maker run at the first read; both kinds take their
 * length from a stored count, so asking for it never makes samples.
 */
#include "engine/audio/AudioClip.h"

namespace petri::engine {

// The count is read before the move because the class declares sampleCount ahead of samples;
// swapping those members would count a moved-from vector.
AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name(std::move(name)), sampleCount(samples.size()), samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, Maker make)
    : name(std::move(name)), sampleCount(sampleCount), make(std::move(make)) {}

const std::vector<float>& AudioClip::Samples() const {
    // Several voices (or the mixer's thread) may ask first at the same moment.
    std::call_once(made, [this] {
        // If the maker throws, call_once leaves the flag unset and the next read tries again.
        if (!make) return;
        samples = make();
        samples.resize(sampleCount, 0.0f);
        make = nullptr;  // whatever it captured goes with it
    });
    return samples;
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, std::size_t sampleCount,
                                                     Maker make) {
    return std::make_shared<const AudioClip>(std::move(name), sampleCount, std::move(make));
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(sampleCount) / kSampleRate);
}

}  // namespace petri::engine
