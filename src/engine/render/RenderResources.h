#pragma once
// Lets game code ask the renderer to free GPU copies and text textures it no longer uses.

#include <cstdint>

namespace petri::engine {

/// Requests are served by the desktop renderer at its next frame; headless they are only
/// counted.
class RenderResources {
public:
    /// Asks for unused meshes, render targets of dead textures and cached text to be freed.
    static void UnloadUnused() {
        pending = true;
        ++requests;
    }
    /// True once per request burst (renderer internal).
    static bool TakeTrimRequest() {
        bool was = pending;
        pending = false;
        return was;
    }
    /// How many requests were made since start (tests).
    static std::uint64_t RequestCount() { return requests; }

private:
    static inline bool pending = false;
    static inline std::uint64_t requests = 0;
};

}  // namespace petri::engine
