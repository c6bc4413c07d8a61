#pragma once
// What one camera draws in one frame, sorted the way it must be drawn. Built headless so
// that visibility rules are testable without a GPU; the desktop renderer draws from it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace petri::engine {

class Camera;
class DrawnPoses;
class Light;
class Material;
class MeshRenderer;

/// One mesh range with one material at one world matrix.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    SubMesh range;
    Mat4 model{1.0f};
    /// Distance from the camera along its view direction (world units).
    float distance = 0.0f;
    /// Where the model's animation clock stands (turns, 0..1) and how far a Soft surface
    /// ripples (local units); both 0 for a model without a clock.
    float phase = 0.0f;
    float wobble = 0.0f;
    /// How a thin part beats with that clock and how far behind it (Beat's "_Beat" and
    /// "_BeatOffset"); 0 for a part that does not beat or a model without a clock.
    float beat = 0.0f;
    float beatOffset = 0.0f;
};

/// The draw calls of one camera: opaque items front to back (cheap on fill rate), then
/// blended items back to front (so that transparency layers correctly). A material is
/// drawn blended when it is marked blended or its alpha is below 1, so colour fades show.
class DrawList {
public:
    using Filter = std::function<bool(const MeshRenderer&)>;

    /// Rebuilds the list for `camera` with the given aspect (width / height) from every
    /// enabled renderer on an active object whose layer the camera draws and whose
    /// bounds touch the view. `include`, when set, can refuse renderers (the UI pass draws
    /// renderers that sit under canvases itself). With the target's `pixelHeight` given,
    /// a LodGroup drawn smaller than its threshold contributes its stand-in instead of
    /// its parts (0: every model in full). With `poses`, bodies are placed where a picture
    /// between simulation steps draws them, and the camera's view carries its anchor's
    /// drawn motion.
    void Collect(const Camera& camera, float aspect, const Filter& include = {},
                 int pixelHeight = 0, const DrawnPoses* poses = nullptr);

    /// Pixels that one world unit covers at distance 1 (perspective) or anywhere
    /// (orthographic) for a target `pixelHeight` high.
    static float PixelsPerUnit(const Camera& camera, int pixelHeight);
    /// Models drawn as stand-ins by the last Collect.
    std::size_t StandIns() const { return standIns; }

    const std::vector<DrawItem>& Opaque() const { return opaque; }
    const std::vector<DrawItem>& Blended() const { return blended; }
    std::size_t Size() const { return opaque.size() + blended.size(); }

    /// Fills `item`'s clock, ripple and beat from its renderer's model and its material
    /// (its renderer, mesh and material set). Without `ripple` the surface stays smooth
    /// and only beating parts move.
    static void SetMotion(DrawItem& item, bool ripple = true);

    /// True if the material is drawn in the blended pass.
    static bool IsDrawnBlended(const Material& material);
    /// The enabled lights with intensity above 0, brightest first, at most `max`.
    static std::vector<const Light*> ActiveLights(std::size_t max = 4);

private:
    void ChooseStandIns(const Camera& camera, const Mat4& view, int pixelHeight,
                        const std::array<Vec4, 6>& planes, const DrawnPoses* poses);

    // What an item is sorted by, and its place in the list as collected.
    struct SortKey {
        int queue;
        float distance;
        int order;
        std::uint32_t index;
    };
    template <typename MakeKey>
    void SortBy(std::vector<DrawItem>& items, MakeKey makeKey);

    std::vector<SortKey> keys;
    std::vector<DrawItem> sorted;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> blended;
    std::size_t standIns = 0;
    // Grows with every Collect, so a group's mark from an earlier one reads as stale.
    std::uint64_t collectCount = 0;
};

}  // namespace petri::engine
