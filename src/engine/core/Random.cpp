#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace petri::engine {
namespace {

// xoshiro256** : small, fast and of good quality; seeded through splitmix64.
struct Generator {
    std::uint64_t s[4];

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(std::uint64_t seed) {
        // SplitMix advances `seed` through its reference, so each word of the state gets a
        // different value.
        for (auto& v : s) v = SplitMix(seed);
    }
    // `k` must stay within 1 to 63: a shift by 64 is undefined.
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] is changed below; the step needs its old value.
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& Gen() {
    static Generator g = [] {
        Generator x{};
        std::random_device rd;
        x.Seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
        return x;
    }();
    return g;
}

}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().Seed(seed); }

void Random::SeedFromEntropy() {
    std::random_device rd;
    Gen().Seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

std::uint64_t Random::Next() { return Gen().Next(); }

Random::State Random::GetState() {
    const Generator& g = Gen();
    return {g.s[0], g.s[1], g.s[2], g.s[3]};
}

bool Random::SetState(const State& state) {
    if ((state[0] | state[1] | state[2] | state[3]) == 0) return false;
    Generator& g = Gen();
    for (std::size_t i = 0; i < 4; ++i) g.s[i] = state[i];
    return true;
}

float Random::Value() {
    // 24 random bits mapped onto [0, 1] with both ends reachable.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    // The shift leaves the top 24 bits, which a float holds exactly.
    std::uint32_t bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    float u = Value();
    // Weighted form: exact at both ends, and no overflow for bounds of opposite sign near
    // the float limits (hi - lo would be infinite there).
    float v = lo * (1.0f - u) + hi * u;
    if (u >= 1.0f) return hi;
    // Rounding in the weighted sum can land just outside the bounds.
    if (v < lo) return lo;
    return v > hi ? hi : v;
}

int Random::Range(int a, int b) {
    // Returns without using a draw, and keeps the span below from being zero.
    if (a == b) return a;
    if (a < b) {
        // Widened to 64 bits because b - a can exceed an int.
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
    }
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(a) - b);
    // Range(5, 2) has span 3 and subtracts 0 to 2, giving 5, 4 or 3.
    return static_cast<int>(a - static_cast<std::int64_t>(Next() % span));
}

bool Random::Coin() { return Value() < 0.5f; }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw a statement: the arguments of a call have no fixed order, and each
        // compiler picked its own; the last component is drawn first, as it always was
        // in the desktop build.
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Very short vectors are redrawn, as dividing by a length near zero gives no usable
        // direction.
        if (len > 1e-4f) return p / len;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        // In a fixed order (see InsideUnitSphere): y first.
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace petri::engine
