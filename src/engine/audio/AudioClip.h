#pragma once
// A sound held in memory: mono float samples at a fixed rate.

#include <memory>
#include <string>
#include <vector>

namespace petri::engine {

/// An immutable piece of sound: mono PCM floats in -1..1 at 44.1 kHz. Shared by
/// std::shared_ptr between the sources that play it and the backend that mixes it; it is
/// never changed after creation, so any number of voices may read it.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples);

    /// Convenience: a new shared clip.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<float> samples);

    const std::string& GetName() const { return name; }
    /// The samples, one per 1/44100 s.
    const std::vector<float>& Samples() const { return samples; }
    std::size_t SampleCount() const { return samples.size(); }
    int SampleRate() const { return kSampleRate; }
    /// Length in seconds at pitch 1.
    float Length() const;

private:
    std::string name;
    std::vector<float> samples;
};

}  // namespace petri::engine
