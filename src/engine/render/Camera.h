#pragma once
// A view into the scene: where it looks from, how it projects, where it draws.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {

class DrawnPoses;
class Material;
class RenderTexture;
class Transform;

/// A ray in world space (direction of unit length).
struct ViewRay {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A camera looks along its object's forward (+Z) axis with its up (+Y) axis up and its
/// right (+X) axis to the right of the picture. Cameras draw in order of `depth` (lower
/// first), each into `targetTexture` or, without one, onto the screen.
///
/// Screen points are pixels with the origin at the lower-left corner and y up, measured
/// in the camera's target (the texture, or the screen as Device reports it).
class Camera : public Component {
public:
    enum class Projection { Perspective, Orthographic };
    enum class ClearFlags {
        SolidColor,  ///< clear colour and depth to `backgroundColor`
        DepthOnly,   ///< keep the picture of earlier cameras, clear depth
        Nothing,     ///< draw over whatever is there
    };

    Projection projection = Projection::Perspective;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Draw order; lower draws first.
    float depth = 0.0f;
    /// Bit i set: objects on layer i are drawn.
    std::uint32_t cullingMask = 0xffffffffu;
    /// Draw into this texture instead of the screen (null: the screen).
    std::shared_ptr<RenderTexture> targetTexture;
    /// Optional full-screen pass: the camera's picture is drawn to its target through
    /// this material (a FishEye material, for example).
    std::shared_ptr<Material> postEffect;

    /// Size of what the camera draws into, in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    /// World-to-camera matrix (camera looks down -Z in GL convention after it). It
    /// mirrors z, so a triangle facing the camera (counter-clockwise seen from outside)
    /// comes out clockwise on screen; the renderer treats clockwise as front.
    Mat4 ViewMatrix() const;
    /// The view a picture between simulation steps draws with: ViewMatrix, moved by as
    /// much as the anchor's drawn position is off its simulated one, so an object the
    /// camera keeps centred stays centred in every picture. Without poses or an anchor,
    /// ViewMatrix.
    Mat4 DrawnViewMatrix(const DrawnPoses* poses) const;
    /// The object whose drawn motion the view carries (a followed unit); null: none.
    void SetDrawnAnchor(Transform* anchor);
    Transform* DrawnAnchor() const;
    /// Projection for the given aspect (width / height), GL clip space (-1..1 depth).
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    /// Projection × view.
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    /// Screen pixel position (x, y) and distance in front of the camera (z, world units)
    /// of a world point. z is negative for points behind the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The world point at screen pixel (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the camera through a screen pixel (starting on the near plane).
    ViewRay ScreenPointToRay(const Vec2& screen) const;

    /// True if objects on `layer` (0..31) are drawn by this camera.
    bool DrawsLayer(int layer) const;
    /// True if any part of the world sphere lies inside this camera's view volume (at
    /// its own aspect). Conservative near the volume's corners, like the renderer's cull.
    bool SeesSphere(const Vec3& centre, float radius) const;

    /// The camera that draws the game's main picture: the enabled screen camera (no
    /// target texture) of lowest depth, else any enabled camera, else null.
    static Camera* Main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<Transform> drawnAnchor;
};

}  // namespace petri::engine
