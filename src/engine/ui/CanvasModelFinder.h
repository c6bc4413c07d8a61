#pragma once
// Finds, once a frame, the 3D models that live inside a canvas: they are drawn with the
// canvas's widgets, not by the cameras.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace petri::engine {

class Canvas;
class MeshRenderer;
class Transform;

/// A model belongs to the nearest canvas above it (or on its own object) when every object
/// from it up to the root is active, and that canvas is live. Two walks find the same
/// models: down from each canvas, or up from each listed renderer. A dish holds thousands
/// of models and a small interface; a library a few dozen shown models and a grid of a
/// thousand cards. Find() takes the walk that cost fewer steps when last measured, and
/// every `kRemeasureFrames` calls measures the other again, as the scene changes.
class CanvasModelFinder {
public:
    enum class Walk { Cheaper, Down, Up };
    static constexpr std::uint64_t kRemeasureFrames = 120;

    /// Finds this frame's models (Walk::Down or Up force a way, for checks).
    void Find(Walk walk = Walk::Cheaper);

    /// The models found with their canvases, in the renderers' list order.
    const std::vector<std::pair<const MeshRenderer*, const Canvas*>>& Models() const {
        return models;
    }
    bool Contains(const MeshRenderer* r) const { return inCanvas.contains(r); }
    /// Which way the last Find walked.
    Walk LastWalk() const { return lastWalk; }

private:
    std::size_t FindDownward();
    std::size_t FindUpward();

    std::vector<std::pair<const MeshRenderer*, const Canvas*>> models;
    std::unordered_set<const MeshRenderer*> inCanvas;
    std::vector<const Transform*> walk;
    std::uint64_t calls = 0;
    std::size_t downSteps = 0;
    std::size_t upSteps = 0;
    Walk lastWalk = Walk::Down;
};

}  // namespace petri::engine
