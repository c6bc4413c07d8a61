/*
 * Reads the window size option and chooses the scene to start with, using the scenes registered
 * with the engine.
 */
#include "app/AppOptions.h"

#include <charconv>

#include "engine/core/Engine.h"

namespace petri {

std::optional<WindowSize> ParseSize(const std::string& text) {
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0;
    int h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return std::nullopt;
    // Both numbers must use up all their text, so "540x960px" and "x960" are refused.
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return std::nullopt;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
    return WindowSize{w, h};
}

void RegisterBuiltInScenes(engine::Engine& engine) {
    // An empty scene: lets the binary be smoke-tested before any game scene exists.
    engine.RegisterScene("Empty", [](engine::Scene&) {});
}

std::string ResolveStartScene(engine::Engine& engine, const std::string& requested) {
    // An unknown requested scene gives an empty name instead of a fallback, so the caller can tell
    // a mistyped name from no request.
    if (!requested.empty()) return engine.HasScene(requested) ? requested : std::string();
    for (const char* name : {"Library", "Main", "Empty"})
        if (engine.HasScene(name)) return name;
    return {};
}

}  // namespace petri
