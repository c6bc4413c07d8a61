#pragma once
// Procedural meshes: every model in the game is built from these shapes, no model files.

#include <memory>

#include "engine/render/Mesh.h"

namespace petri::engine {

/// Makes the basic shapes. Sizes are in local units and centred on the origin; defaults
/// match the usual unit primitives (a sphere of diameter 1, a capsule 2 high). Results are
/// cached by shape and parameters, so asking twice returns the same shared mesh; treat
/// them as read-only (copy one into a new Mesh to edit it). Round shapes come linked to a
/// lighter version of themselves (Mesh::coarser), about half the segments, for drawing
/// far away.
class MeshFactory {
public:
    /// UV sphere. `segments` around the Y axis (min 3), `rings` from pole to pole (min 2).
    static std::shared_ptr<const Mesh> Sphere(float radius = 0.5f, int segments = 24,
                                              int rings = 16);
    /// Capsule along Y: `height` is the full length including both hemispherical caps
    /// (raised to 2 × radius when shorter).
    static std::shared_ptr<const Mesh> Capsule(float radius = 0.5f, float height = 2.0f,
                                               int segments = 24, int rings = 8);
    /// Ring in the XZ plane around the Y axis.
    static std::shared_ptr<const Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f,
                                             int segments = 32, int sides = 12);
    /// Closed cylinder along Y.
    static std::shared_ptr<const Mesh> Cylinder(float radius = 0.5f, float height = 2.0f,
                                                int segments = 24);
    /// A thin tube along +Y from its base at the origin to its tip at `length`, narrowing
    /// to `tipShare` of its radius, with `rings` rows along it so a vertex program can
    /// bend it (Beat); texture v is the share of the length from the base (0) to the
    /// tip (1). Its lighter versions keep the rows and lose sides, down to three.
    static std::shared_ptr<const Mesh> Whip(float radius, float length, int segments = 6,
                                            int rings = 6, float tipShare = 0.4f);
    /// Faceted icosahedron; each subdivision splits every face in four, pushed out onto the
    /// sphere (0..4).
    static std::shared_ptr<const Mesh> Icosahedron(float radius = 0.5f, int subdivisions = 0);
    /// Axis-aligned box with flat faces.
    static std::shared_ptr<const Mesh> Box(const Vec3& size = Vec3(1.0f));
    /// Square `size` wide in the XZ plane (like Torus), with a face on each side (normals
    /// +Y and -Y) and texture coordinates 0..1 across it: a card for shapes a shader draws
    /// on it (a flat band costs four triangles this way instead of a tube of hundreds).
    static std::shared_ptr<const Mesh> Plane(float size = 1.0f);
    /// The card of a round body drawn as an impostor (Mesh::impostor): a unit square the
    /// renderer turns to the camera and shades as the ellipsoid of its model matrix.
    static std::shared_ptr<const Mesh> ImpostorCard();
    /// Rectangle in the XY plane facing -Z (towards a camera that looks along +Z).
    static std::shared_ptr<const Mesh> Quad(float width = 1.0f, float height = 1.0f);

    /// Drops the cache (meshes still in use stay alive through their owners) and asks the
    /// renderer to free what nothing draws any more (RenderResources::UnloadUnused).
    static void ClearCache();

private:
    // The cached shapes themselves, before their lighter versions are linked.
    static std::shared_ptr<const Mesh> SphereMesh(float radius, int segments, int rings);
    static std::shared_ptr<const Mesh> CapsuleMesh(float radius, float height, int segments,
                                                   int rings);
    static std::shared_ptr<const Mesh> TorusMesh(float majorRadius, float minorRadius, int segments,
                                                 int sides);
    static std::shared_ptr<const Mesh> CylinderMesh(float radius, float height, int segments);
    static std::shared_ptr<const Mesh> IcosahedronMesh(float radius, int subdivisions);
    static std::shared_ptr<const Mesh> WhipMesh(float radius, float length, int segments,
                                                int rings, float tipShare);
};

}  // namespace petri::engine
