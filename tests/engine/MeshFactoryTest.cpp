#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <memory>
#include <string>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

using namespace petri::engine;

namespace {

struct ShapeCase {
    std::string name;
    // A function and not a finished mesh, because the case list is evaluated while tests are being
    // registered; the mesh is built when a test body runs.
    std::function<std::shared_ptr<const Mesh>()> make;
    Vec3 expectedSize;  // bounding box extent
    // False for a shape whose bounding box is not symmetric about the origin, which skips the
    // centring check.
    bool centred = true;
};

// GoogleTest finds this by argument lookup and prints the name in failure output; without it the
// parameter would show as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, IndicesFormValidTrianglesWithUnitNormals) {
    auto mesh = GetParam().make();
    // Zero indices would pass the multiple-of-three check and the loop below, so emptiness is
    // ruled out first.
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    for (const Vertex& v : mesh->vertices) {
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << GetParam().name;
        ASSERT_GE(v.uv.x, -1e-5f);
        ASSERT_LE(v.uv.x, 1.0f + 1e-5f);
    }
}

// Back-face culling hides every triangle wound the wrong way, so a shape with a single
// inverted face shows a hole.
TEST_P(MeshShapeTest, EveryTriangleFacesAlongItsNormals) {
    auto mesh = GetParam().make();
    int checked = 0;
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vertex& a = mesh->vertices[mesh->indices[t]];
        const Vertex& b = mesh->vertices[mesh->indices[t + 1]];
        const Vertex& c = mesh->vertices[mesh->indices[t + 2]];
        // The cross product follows the winding order a, b, c, so its sign against the summed
        // vertex normals tells whether the order agrees with the side the normals point to.
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // degenerate sliver at a pole
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
            << GetParam().name << " triangle " << t / 3;
        ++checked;
    }
    // Fails if each triangle was skipped as degenerate, which would otherwise let the test pass
    // with nothing compared.
    EXPECT_GT(checked, 0);
}

TEST_P(MeshShapeTest, BoundsMatchTheRequestedSize) {
    auto mesh = GetParam().make();
    Vec3 size = mesh->BoundsMax() - mesh->BoundsMin();
    Vec3 expected = GetParam().expectedSize;
    EXPECT_NEAR(size.x, expected.x, 0.02f) << GetParam().name;
    EXPECT_NEAR(size.y, expected.y, 0.02f) << GetParam().name;
    EXPECT_NEAR(size.z, expected.z, 0.02f) << GetParam().name;
    // Centred on the origin.
    if (GetParam().centred) {
        // Max plus min is twice the box centre, so the 0.02 tolerance lets the centre sit at most
        // 0.01 from the origin.
        EXPECT_NEAR(glm::length(mesh->BoundsMax() + mesh->BoundsMin()), 0.0f, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(
        ShapeCase{"Sphere", [] { return MeshFactory::Sphere(0.5f, 24, 16); }, Vec3(1, 1, 1)},
        ShapeCase{"CoarseSphere", [] { return MeshFactory::Sphere(2.0f, 3, 2); },
                  Vec3(3.0f, 4.0f, 2.0f * 2.0f * 0.866f), false},
        ShapeCase{"Capsule", [] { return MeshFactory::Capsule(0.5f, 2.0f); }, Vec3(1, 2, 1)},
        ShapeCase{"ShortCapsule", [] { return MeshFactory::Capsule(0.5f, 0.2f); }, Vec3(1, 1, 1)},
        ShapeCase{"Torus", [] { return MeshFactory::Torus(0.5f, 0.15f); }, Vec3(1.3f, 0.3f, 1.3f)},
        ShapeCase{"Cylinder", [] { return MeshFactory::Cylinder(0.5f, 2.0f); }, Vec3(1, 2, 1)},
        ShapeCase{"Icosahedron", [] { return MeshFactory::Icosahedron(1.0f); },
                  Vec3(1.7013f, 1.7013f, 1.7013f)},
        ShapeCase{"Icosphere", [] { return MeshFactory::Icosahedron(0.5f, 2); },
                  Vec3(1.0f, 1.0f, 1.0f)},
        ShapeCase{"Box", [] { return MeshFactory::Box(Vec3(1, 2, 3)); }, Vec3(1, 2, 3)},
        ShapeCase{"Quad", [] { return MeshFactory::Quad(2.0f, 1.0f); }, Vec3(2, 1, 0)},
        ShapeCase{"Plane", [] { return MeshFactory::Plane(2.0f); }, Vec3(2, 0, 2)},
        ShapeCase{"Whip", [] { return MeshFactory::Whip(0.5f, 2.0f, 8, 6); }, Vec3(1, 2, 1),
                  false}),
    [](const auto& info) { return info.param.name; });

TEST(MeshFactoryTest, SameParametersShareOneMeshDifferentOnesDoNot) {
    auto a = MeshFactory::Sphere(0.5f, 12, 8);
    auto b = MeshFactory::Sphere(0.5f, 12, 8);
    auto c = MeshFactory::Sphere(0.6f, 12, 8);
    // Pointer equality shows that the second call returned the same object, not an equal copy. All
    // three pointers stay alive here, so differing addresses do mean separate meshes.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(a->Id(), c->Id());
}

TEST(MeshFactoryTest, QuadFacesACameraLookingAlongPlusZ) {
    auto q = MeshFactory::Quad();
    for (const Vertex& v : q->vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

// A face whose winding disagrees with its normal is culled from the side it is lit for.
TEST(MeshFactoryTest, EveryFlatFaceWindsTheWayItsNormalPoints) {
    const std::pair<const char*, std::shared_ptr<const Mesh>> meshes[] = {
        {"Quad", MeshFactory::Quad()}, {"Plane", MeshFactory::Plane(1.5f)}};
    for (const auto& [name, mesh] : meshes) {
        ASSERT_EQ(mesh->indices.size() % 3, 0u) << name;
        for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vertex& a = mesh->vertices[mesh->indices[i]];
            const Vertex& b = mesh->vertices[mesh->indices[i + 1]];
            const Vertex& c = mesh->vertices[mesh->indices[i + 2]];
            const Vec3 wound = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GT(glm::dot(wound, a.normal), 0.0f) << name << " triangle " << i / 3;
        }
    }
    // The card shows from both sides, its texture running 0..1 over each.
    const auto plane = MeshFactory::Plane(1.5f);
    int up = 0;
    int down = 0;
    for (const Vertex& v : plane->vertices) {
        up += v.normal == Vec3(0, 1, 0);
        down += v.normal == Vec3(0, -1, 0);
        EXPECT_TRUE(v.uv.x == 0.0f || v.uv.x == 1.0f);
        EXPECT_TRUE(v.uv.y == 0.0f || v.uv.y == 1.0f);
    }
    EXPECT_EQ(up, 4);
    EXPECT_EQ(down, 4);
}

TEST(MeshTest, AppendAddsASubMeshPerPartAndMovesIt) {
    Mesh body("Body");
    body.Append(*MeshFactory::Box());
    // The default box spans -0.5 to 0.5 in y. Moved up by 3 it spans 2.5 to 3.5, so the joined
    // bounds run from -0.5 to 3.5.
    body.Append(*MeshFactory::Box(), glm::translate(Mat4(1.0f), Vec3(0, 3, 0)));
    ASSERT_EQ(body.SubMeshCount(), 2u);
    SubMesh second = body.GetSubMesh(1);
    EXPECT_EQ(second.firstIndex, MeshFactory::Box()->indices.size());
    EXPECT_NEAR(body.BoundsMax().y, 3.5f, 1e-5f);
    EXPECT_NEAR(body.BoundsMin().y, -0.5f, 1e-5f);
    // Asking past the last range gives the last one, so extra materials redraw it.
    EXPECT_EQ(body.GetSubMesh(5).firstIndex, second.firstIndex);
}

TEST(MeshTest, CopiesGetTheirOwnIdSoGpuCopiesNeverAlias) {
    Mesh a("A");
    a.vertices.push_back({});
    a.MarkChanged();
    Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    std::uint64_t before = b.Revision();
    b = a;
    // Assignment has to raise the target's revision even though b already held equal contents;
    // whoever compares revisions can then tell that b was written to.
    EXPECT_GT(b.Revision(), before);
}

struct LightShape {
    const char* name;
    std::function<std::shared_ptr<const Mesh>()> make;
};
void PrintTo(const LightShape& c, std::ostream* os) { *os << c.name; }

class LighterVersionTest : public ::testing::TestWithParam<LightShape> {};

// Each round shape links a lighter stand-in of the same size, and that one a lighter one,
// down to a last one; the chain never loops back.
TEST_P(LighterVersionTest, IsTheSameShapeWithFewerTrianglesAndTheChainEnds) {
    std::shared_ptr<const Mesh> mesh = GetParam().make();
    // A missing link would make the loop below run zero times and pass, so it is tested first.
    ASSERT_NE(mesh->coarser, nullptr);
    int steps = 0;
    // Raw pointers are enough for the walk: the local shared pointer keeps the first mesh alive,
    // and each mesh holds the next through its own link.
    for (const Mesh* m = mesh.get(); m->coarser; m = m->coarser.get()) {
        // At most seven links are accepted, so a chain that loops fails here and does not hang the
        // test.
        ASSERT_LT(++steps, 8) << "the chain of lighter versions does not end";
        EXPECT_LT(m->coarser->TriangleCount(), m->TriangleCount());
        EXPECT_GE(m->coarser->TriangleCount(), 8u);
        EXPECT_NEAR(m->coarser->BoundingRadius(), m->BoundingRadius(), 0.02f);
        // Facets may pull in the extent a little, never much.
        EXPECT_NEAR(m->coarser->BoundsMax().y, m->BoundsMax().y, 0.2f * m->BoundingRadius());
    }
    // The same shape asked again is the same mesh with the same link.
    EXPECT_EQ(GetParam().make()->coarser, mesh->coarser);
    // An edited copy is not that shape any more.
    Mesh copy = *mesh;
    EXPECT_EQ(copy.coarser, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LighterVersionTest,
    ::testing::Values(LightShape{"Sphere", [] { return MeshFactory::Sphere(0.5f, 24, 16); }},
                      LightShape{"Capsule", [] { return MeshFactory::Capsule(0.3f, 1.5f); }},
                      LightShape{"Torus", [] { return MeshFactory::Torus(0.5f, 0.1f); }},
                      LightShape{"Cylinder", [] { return MeshFactory::Cylinder(0.2f, 1.0f); }},
                      LightShape{"Icosahedron", [] { return MeshFactory::Icosahedron(0.5f, 2); }},
                      LightShape{"Whip", [] { return MeshFactory::Whip(0.1f, 1.0f, 8, 6); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A beating part is bent by how far along it each vertex lies, read from v: a vertex
// whose v is off bends with the wrong share and tears the tube. Every lighter version
// keeps all the rows, or the bend would show as straight pieces.
TEST(MeshFactoryTest, AWhipRunsFromItsBaseAtTheOriginWithVTheShareOfItsLength) {
    constexpr float kLength = 0.44f;
    constexpr int kRings = 6;
    const auto whip = MeshFactory::Whip(0.016f, kLength, 6, kRings, 0.4f);
    EXPECT_NEAR(whip->BoundsMin().y, 0.0f, 1e-6f);
    EXPECT_NEAR(whip->BoundsMax().y, kLength, 1e-6f);
    for (const Mesh* m = whip.get(); m; m = m->coarser.get()) {
        std::set<float> rows;
        for (const Vertex& v : m->vertices) {
            ASSERT_NEAR(v.uv.y, v.position.y / kLength, 1e-5f) << m->TriangleCount();
            rows.insert(std::round(v.uv.y * kRings * 10.0f));
        }
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(kRings + 1)) << m->TriangleCount();
        // Narrower toward the tip, never wider.
        float widest = 0.0f;
        float tipWidest = 0.0f;
        for (const Vertex& v : m->vertices) {
            const float r = glm::length(Vec2(v.position.x, v.position.z));
            widest = std::max(widest, r);
            if (v.uv.y > 0.999f) tipWidest = std::max(tipWidest, r);
        }
        EXPECT_NEAR(tipWidest, 0.4f * widest, 1e-4f);
    }
}

// The same makers appear here with small counts: a 24 by 16 sphere must have a link, a 6 by 4 one
// must not.
TEST(LighterVersionTest, FlatShapesAndTheLightestHaveNone) {
    EXPECT_EQ(MeshFactory::Box()->coarser, nullptr);
    EXPECT_EQ(MeshFactory::Quad()->coarser, nullptr);
    EXPECT_EQ(MeshFactory::Sphere(0.5f, 6, 4)->coarser, nullptr);
    EXPECT_EQ(MeshFactory::Icosahedron(0.5f, 0)->coarser, nullptr);
}

}  // namespace
