// Each drawn item uses the lightest form of its mesh that still looks the same at the size
// it is drawn: fewer facets when small, and for a tiny ball one card shaded as that ball.
// And the few material values read for every drawn item read the same from their slots
// as by name.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Beat.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderTexture.h"

using namespace petri::engine;

namespace {

constexpr int kPixelHeight = 400;

class LevelOfDetailTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->projection = Camera::Projection::Orthographic;
        // 400 pixels over 10 world units: 40 pixels a unit.
        camera->orthographicSize = 5.0f;
    }
    // `mesh` drawn whole at `scale` (uniform unless `stretch` says otherwise).
    static DrawItem Item(const std::shared_ptr<const Mesh>& mesh, float scale,
                         Vec3 stretch = Vec3(1.0f)) {
        DrawItem d;
        d.mesh = mesh.get();
        d.range = mesh->GetSubMesh(0);
        d.model = glm::translate(Mat4(1.0f), Vec3(1.0f, 2.0f, 0.0f)) *
                  glm::scale(Mat4(1.0f), stretch * scale);
        d.distance = 20.0f;
        return d;
    }
    // The world scale that draws a mesh of local radius `radius` `pixels` in radius.
    static float ScaleFor(float radius, float pixels) { return pixels / (40.0f * radius); }

    Engine engine;
    Camera* camera = nullptr;
};

struct SizeCase {
    const char* name;
    float pixels;      // the ball's radius on screen
    int coarserSteps;  // steps down the chain of lighter versions
    bool card;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class BallSizeTest : public LevelOfDetailTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BallSizeTest, ABallIsDrawnWithTheFormItsSizeOnScreenAsksFor) {
    const SizeCase& c = GetParam();
    const auto ball = MeshFactory::Sphere(0.5f, 14, 9);
    DrawItem d = Item(ball, ScaleFor(0.5f, c.pixels));
    const Mat4 before = d.model;
    LevelOfDetail(*camera, kPixelHeight).Apply(d);
    const Mesh* expected = ball.get();
    for (int i = 0; i < c.coarserSteps; ++i) expected = expected->coarser.get();
    if (c.card) {
        EXPECT_TRUE(d.mesh->impostor);
        EXPECT_EQ(d.range.indexCount, d.mesh->indices.size());
    } else {
        EXPECT_EQ(d.mesh, expected);
        EXPECT_EQ(d.model, before) << "only a card changes the matrix";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BallSizeTest,
    ::testing::Values(SizeCase{"Large", 30.0f, 0, false}, SizeCase{"JustFull", 12.5f, 0, false},
                      SizeCase{"Small", 9.0f, 1, false}, SizeCase{"JustAboveCard", 6.5f, 1, false},
                      SizeCase{"Tiny", 5.0f, 0, true}, SizeCase{"Speck", 1.0f, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The card is shaded as a ball of diameter 1 under its matrix: that ball must be the
// drawn ball, at its place, its size and its stretch, whatever the ball's own radius.
TEST_F(LevelOfDetailTest, ACardStandsWhereTheBallWasAndIsAsLargeAndAsStretched) {
    struct Case {
        float radius;
        Vec3 stretch;
    };
    for (const Case& c : {Case{0.5f, Vec3(1.0f)}, Case{0.3f, Vec3(1.0f)},
                          Case{0.5f, Vec3(1.0f, 0.3f, 0.3f)}, Case{1.5f, Vec3(0.4f, 1.0f, 1.0f)}}) {
        const auto ball = MeshFactory::Sphere(c.radius, 14, 9);
        DrawItem d = Item(ball, ScaleFor(c.radius, 2.0f), c.stretch);
        const Mat4 before = d.model;
        LevelOfDetail(*camera, kPixelHeight).Apply(d);
        ASSERT_TRUE(d.mesh->impostor) << c.radius;
        EXPECT_EQ(Vec3(d.model[3]), Vec3(before[3]));
        // The card's unit ball along each axis reaches as far as the mesh's ball did.
        for (int axis = 0; axis < 3; ++axis) {
            Vec4 tip(0.0f, 0.0f, 0.0f, 1.0f);
            tip[axis] = 0.5f;
            Vec4 meshTip(0.0f, 0.0f, 0.0f, 1.0f);
            meshTip[axis] = c.radius;
            EXPECT_NEAR(glm::length(Vec3(d.model * tip) - Vec3(d.model[3])),
                        glm::length(Vec3(before * meshTip) - Vec3(before[3])), 1e-5f)
                << c.radius << " axis " << axis;
        }
    }
}

// Only a ball may become a card (a rod or a ring shaded as a ball would change shape),
// and an item that draws one range of a mesh keeps its mesh (other meshes have other
// ranges).
TEST_F(LevelOfDetailTest, OtherShapesAndPartRangesNeverBecomeCards) {
    for (const auto& mesh : {MeshFactory::Capsule(0.3f, 1.5f), MeshFactory::Torus(0.5f, 0.1f),
                             MeshFactory::Icosahedron(0.5f, 2)}) {
        DrawItem d = Item(mesh, ScaleFor(mesh->BoundingRadius(), 1.0f));
        LevelOfDetail(*camera, kPixelHeight).Apply(d);
        EXPECT_FALSE(d.mesh->impostor) << mesh->GetName();
        EXPECT_EQ(d.mesh->coarser, nullptr) << mesh->GetName() << ": the lightest, being tiny";
    }
    const auto ball = MeshFactory::Sphere(0.5f, 14, 9);
    DrawItem part = Item(ball, ScaleFor(0.5f, 1.0f));
    part.range.indexCount /= 2;
    LevelOfDetail(*camera, kPixelHeight).Apply(part);
    EXPECT_EQ(part.mesh, ball.get());
}

// A bubble (translucent, smooth, untextured) is shaded from its normal alone and writes no
// depth, so it is a card at any size; anything else keeps its facets while it is large.
TEST_F(LevelOfDetailTest, ALargeBallIsACardOnlyWhenItIsASmoothBubble) {
    struct Case {
        const char* name;
        bool blended;
        float wobble;
        bool textured;
        bool card;
    };
    const auto ball = MeshFactory::Sphere(0.5f, 16, 16);
    for (const Case& c : {Case{"bubble", true, 0.0f, false, true},
                          Case{"rippling membrane", true, 0.02f, false, false},
                          Case{"textured bubble", true, 0.0f, true, false},
                          Case{"opaque body", false, 0.0f, false, false}}) {
        const auto material = Material::Create(Color(1, 1, 1, 0.4f), c.blended, Material::Shader::Shell);
        if (!c.blended) material->SetColor(Color(1, 1, 1, 1));
        if (c.textured) material->mainTexture = RenderTexture::Create(4, 4);
        DrawItem d = Item(ball, ScaleFor(0.5f, 40.0f));
        d.material = material.get();
        d.wobble = c.wobble;
        LevelOfDetail(*camera, kPixelHeight).Apply(d);
        EXPECT_EQ(d.mesh->impostor, c.card) << c.name;
        if (!c.card) {
            EXPECT_EQ(d.mesh, ball.get()) << c.name;
        }
    }
}

// Seen in perspective, the same ball far away is a card and near is whole.
TEST_F(LevelOfDetailTest, InPerspectiveTheDistanceDecides) {
    camera->projection = Camera::Projection::Perspective;
    const float pixelsPerUnit = DrawList::PixelsPerUnit(*camera, kPixelHeight);
    const auto ball = MeshFactory::Sphere(0.5f, 14, 9);
    DrawItem nearBall = Item(ball, 1.0f);
    nearBall.distance = 0.5f * pixelsPerUnit / 20.0f;  // 20 pixels
    DrawItem farBall = nearBall;
    farBall.distance = 0.5f * pixelsPerUnit / 3.0f;  // 3 pixels
    const LevelOfDetail detail(*camera, kPixelHeight);
    detail.Apply(nearBall);
    detail.Apply(farBall);
    EXPECT_EQ(nearBall.mesh, ball.get());
    EXPECT_TRUE(farBall.mesh->impostor);
}

TEST(MaterialParamTest, EachSlotReadsWhatItsNameReadsAndCopiesKeepIt) {
    using P = Material::Param;
    for (P p : {P::Emission, P::Wobble, P::Beat, P::BeatOffset, P::Radius, P::Fragments, P::Inner,
                P::Strength}) {
        const std::string name(Material::NameOf(p));
        Material m;
        EXPECT_FLOAT_EQ(m.Get(p, 7.0f), 7.0f) << name << " unset reads the fallback";
        m.SetFloat(name, 0.25f);
        m.SetFloat("_Other", 3.0f);
        EXPECT_FLOAT_EQ(m.Get(p, 7.0f), 0.25f) << name;
        m.SetFloat(name, 0.5f);
        EXPECT_FLOAT_EQ(m.Get(p), m.GetFloat(name)) << name << " set again";
        EXPECT_FLOAT_EQ(m.Clone()->Get(p), 0.5f) << name;
        // No other slot took the value.
        for (P other : {P::Emission, P::Strength})
            if (other != p) {
                EXPECT_FLOAT_EQ(m.Get(other, -1.0f), -1.0f) << name;
            }
    }
    // The beating parts' models name their values as the beat does.
    EXPECT_EQ(Material::NameOf(P::Beat), Beat::kAmount);
    EXPECT_EQ(Material::NameOf(P::BeatOffset), Beat::kOffset);
}

}  // namespace
