#pragma once
// The OpenGL renderer: cameras, mesh renderers, lights, render textures, post effects and
// the UI, drawn in the frame's render step.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/backend/FontLibrary.h"
#include "engine/backend/GlProgram.h"
#include "engine/backend/GlProgramFamily.h"
#include "engine/backend/GpuResources.h"
#include "engine/backend/UiRenderer.h"
#include "engine/ui/CanvasModelFinder.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/LevelOfDetail.h"

namespace petri::engine {
class Camera;
class DrawnPoses;
class Canvas;
class GameObject;
struct UiCanvasDraw;
class MeshRenderer;
class Transform;
}  // namespace petri::engine

namespace petri::engine::backend {

/// Draws each frame, in this order: cameras with a target texture (by depth), canvases
/// that draw into textures, screen cameras (by depth), then screen canvases by sorting
/// order. 3D objects placed under a canvas are drawn with that canvas, in canvas units,
/// after its widgets. Needs a current GL 3.3 core context from construction on.
class GlRenderer : public EngineSystem {
public:
    explicit GlRenderer(FontLibrary& fonts);
    ~GlRenderer() override;

    /// Compiles the shaders; false (logged) when the driver refuses them.
    bool Init();
    /// Size of the window's drawable area in pixels (call when it changes).
    void SetScreenSize(int width, int height);
    /// Most pixels the screen cameras draw the 3D scene at (0: the screen's own size). A
    /// larger screen gets the scene drawn smaller, at the screen's shape, and scaled up;
    /// the canvases (the UI and its text) still draw at the screen's full size.
    void SetScenePixelBudget(std::size_t pixels) { scenePixelBudget = pixels; }
    /// Programs compiled per style and kind of quad (true, the default), or the general
    /// ones for everything.
    void SetShaderVariants(bool on);
    /// Where pictures between simulation steps draw the moving bodies (null: where the
    /// last step left them). Not owned.
    void SetDrawnPoses(const DrawnPoses* poses) { drawnPoses = poses; }
    /// Interface quads known to be opaque drawn without blending, and those they hide left
    /// out (true, the default), or every quad drawn blended.
    void SetLayerCuts(bool on) { ui.SetLayerCuts(on); }
    /// The size the screen cameras drew at in the last frame.
    std::pair<int, int> LastSceneSize() const { return {sceneWidth, sceneHeight}; }

    void Render() override;

    /// Frees GPU copies and text textures that were not used recently.
    void TrimUnused();
    /// Lays out and draws every text again from the next frame (the fonts changed).
    void RedrawTexts() { ui.DropTexts(); }
    /// Reads the screen's last drawn picture as RGBA rows, top row first.
    std::vector<std::uint8_t> ReadScreen(int& width, int& height) const;
    /// Draw calls issued in the last frame (3D items).
    std::size_t LastDrawCalls() const { return drawCalls; }
    /// Vertices submitted in the last frame's 3D draws (indices drawn, times instances).
    std::size_t LastVertices() const { return vertices; }

private:
    struct Target {
        GLuint fbo = 0;
        int width = 0;
        int height = 0;
    };
    void DrawCamera(Camera& camera, const Target& target);
    void DrawScene(const DrawList& list, const Mat4& viewProjection);
    /// Draws one item; `alpha` scales the material's (UI models fading with their group).
    void DrawOne(const DrawItem& item, float alpha = 1.0f);
    /// Ambient, the two brightest lights, and the direction back to the eye (world).
    void SetLights(GlProgramFamily& program, const Vec3& towardViewer);
    /// Draws one pass's items, instancing each group of look-alike copies of a mesh.
    void DrawGrouped(const std::vector<DrawItem>& items, bool blended);
    /// `items` with each small-on-screen mesh swapped for its lighter version.
    const std::vector<DrawItem>& WithLevelOfDetail(const std::vector<DrawItem>& items);
    /// One instanced call for items[groupOrder[begin..end)].
    void DrawInstanced(const std::vector<DrawItem>& items, std::size_t begin, std::size_t end,
                       bool blended);
    void DrawCanvas(const UiCanvasDraw& canvas, const Target& target);
    /// Draws `canvasRenderers` in canvas units over what the target holds.
    void DrawCanvasModels(const Target& target, float scale);
    void PostEffect(const Material& material, GLuint source, const Target& target);
    Target ScreenTarget() const { return {0, screenWidth, screenHeight}; }
    /// Where the screen cameras draw: the screen, or within the pixel budget a scratch
    /// target of the screen's shape (`scaled` is then set).
    Target SceneTarget(bool& scaled);
    /// Draws `source` over the whole screen, filtered (the scaled scene).
    void CopyToScreen(GLuint source);

    FontLibrary& fonts;
    GpuResources resources;
    UiRenderer ui;
    GlProgramFamily lit;
    GlProgramFamily litInstanced;
    GlProgramFamily impostor;
    GLuint instanceVbo = 0;
    // Copies below this count are drawn one by one.
    static constexpr std::size_t kInstancingFrom = 2;
    // What makes copies drawable in one call: the same mesh range, texture, pass order
    // and style.
    struct GroupKey {
        const Mesh* mesh;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        const void* texture;
        int queue;
        int sortingOrder;
        int style;
        float emission;
        float styleValue;
        bool operator==(const GroupKey&) const = default;
    };
    std::vector<GroupKey> groupKeys;
    std::vector<std::uint32_t> groupOrder;
    std::vector<std::uint32_t> groupRank;
    std::vector<std::uint32_t> groupStart;
    std::vector<std::uint8_t> instanceData;
    // Level of detail for the camera being drawn (none for canvas models).
    std::optional<LevelOfDetail> detail;
    std::vector<DrawItem> lodItems;
    GlProgram post;
    GLuint emptyVao = 0;
    DrawList drawList;
    const DrawnPoses* drawnPoses = nullptr;
    // Projection × view of the pass being drawn; each item multiplies its model in.
    Mat4 currentViewProjection{1.0f};
    std::vector<const MeshRenderer*> canvasRenderers;
    // This frame's models inside canvases (walking every renderer's parents for each
    // camera and canvas cost a tenth of a crowded dish's frame, so once a frame).
    CanvasModelFinder canvasModels;
    // A camera this frame draws over its target's depth without clearing it, so canvas
    // models clear all of their target's depth, not only where they draw.
    bool anyCameraKeepsDepth = false;
    // A canvas drawn into a texture drew a model unblended that leaves alpha below 1, so
    // the texture is not opaque this frame.
    bool canvasWroteAlphaBelowOne = false;
    // Where each canvas's models go between its draw items, worked out once for each
    // build of the UI's draw list (walking the canvas's whole hierarchy every frame cost
    // more than drawing a library of a thousand cards).
    struct ModelPlaces {
        std::vector<const MeshRenderer*> models;
        std::vector<std::size_t> insertAt;
    };
    std::unordered_map<const Canvas*, ModelPlaces> modelPlaces;
    // Scratch of that work: the wanted objects' places, and the walk.
    std::unordered_map<const GameObject*, std::size_t> placeOf;
    std::vector<const Transform*> placeWalk;
    std::uint64_t modelPlacesList = 0;
    int screenWidth = 1;
    int screenHeight = 1;
    std::size_t scenePixelBudget = 0;
    int sceneWidth = 1;
    int sceneHeight = 1;
    std::size_t drawCalls = 0;
    std::size_t vertices = 0;
    std::uint64_t frame = 0;
};

}  // namespace petri::engine::backend
