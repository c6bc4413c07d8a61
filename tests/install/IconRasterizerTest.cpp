// The icon rasteriser: pictures come out the right way up, opaque parts hide what is
// behind them, glass parts blend once (back faces skipped), and the background stays
// transparent.

#include <gtest/gtest.h>

#include "IconRasterizer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace petri::engine;
using petri::packaging::IconRasterizer;

constexpr int kSize = 64;

// A camera at the origin looking along +Z at balls placed in front of it. Full white
// ambient and no lights, so every lit pixel shows its material colour as it is.
class IconRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        GameObject* go = GameObject::Create("Camera");
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
    }

    void Ball(const Vec3& position, const Color& color, float diameter = 1.0f) {
        GameObject* go = GameObject::Create("ball");
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalScale(Vec3(diameter));
        go->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.5f, 32, 24),
                                       Material::Create(color, color.a < 1.0f));
    }

    std::vector<std::uint8_t> Render(int samples = 1) {
        DrawList list;
        list.Collect(*camera, 1.0f);
        IconRasterizer::View view;
        view.viewProjection = camera->ProjectionMatrix(1.0f) * camera->ViewMatrix();
        view.eye = Vec3(0.0f);
        view.ambient = Color::White();
        IconRasterizer picture(kSize, samples);
        picture.Draw(list, view);
        return picture.Pixels();
    }

    static const std::uint8_t* At(const std::vector<std::uint8_t>& px, int x, int y) {
        return &px[(static_cast<std::size_t>(y) * kSize + x) * 4];
    }

    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(IconRasterizerTest, PicturesAreUprightWithATransparentBackground) {
    Ball(Vec3(1.0f, 0.0f, 5.0f), Color(1, 0, 0, 1), 0.8f);   // right
    Ball(Vec3(-1.0f, 1.0f, 5.0f), Color(0, 0, 1, 1), 0.8f);  // left and up
    const auto px = Render();
    struct Probe {
        const char* what;
        int x, y;
        std::uint8_t r, g, b, a;
    };
    // Right of the picture's centre is +X; the top rows are +Y.
    const int right = kSize / 2 + 17, left = kSize / 2 - 17, up = kSize / 2 - 17;
    const Probe probes[] = {
        {"red ball on the right", right, kSize / 2, 255, 0, 0, 255},
        {"blue ball up on the left", left, up, 0, 0, 255, 255},
        {"empty centre", kSize / 2, kSize / 2, 0, 0, 0, 0},
        {"corner", 0, kSize - 1, 0, 0, 0, 0},
        {"nothing down on the left", left, kSize - 1 - up, 0, 0, 0, 0},
    };
    for (const Probe& p : probes) {
        const std::uint8_t* c = At(px, p.x, p.y);
        EXPECT_EQ(c[0], p.r) << p.what;
        EXPECT_EQ(c[1], p.g) << p.what;
        EXPECT_EQ(c[2], p.b) << p.what;
        EXPECT_EQ(c[3], p.a) << p.what;
    }
}

TEST_F(IconRasterizerTest, NearerOpaquePartsHideFartherOnes) {
    // Opaque parts are drawn front to back, so only the depth test keeps the far one out.
    Ball(Vec3(0.0f, 0.0f, 4.0f), Color(1, 0, 0, 1));
    Ball(Vec3(0.0f, 0.0f, 8.0f), Color(0, 1, 0, 1), 3.0f);
    const auto px = Render();
    const std::uint8_t* centre = At(px, kSize / 2, kSize / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    // The big far ball shows around the near one.
    const std::uint8_t* ring = At(px, kSize / 2 + 14, kSize / 2);
    EXPECT_EQ(ring[1], 255);
}

TEST_F(IconRasterizerTest, GlassBlendsOnceOverWhatIsBehindIt) {
    Ball(Vec3(-0.9f, 0.0f, 5.0f), Color(1, 1, 1, 0.5f));   // glass over nothing
    Ball(Vec3(0.9f, 0.0f, 5.0f), Color(1, 1, 1, 0.5f));    // glass over an opaque ball
    Ball(Vec3(0.9f, 0.0f, 7.0f), Color(0, 0, 1, 1), 1.2f);
    const auto px = Render();
    const std::uint8_t* alone = At(px, kSize / 2 - 12, kSize / 2);
    EXPECT_NEAR(alone[3], 128, 1) << "one face blended, not front and back";
    EXPECT_EQ(alone[0], 255) << "colour is stored without premultiplied alpha";
    const std::uint8_t* over = At(px, kSize / 2 + 12, kSize / 2);
    EXPECT_EQ(over[3], 255);
    EXPECT_NEAR(over[0], 128, 1);
    EXPECT_EQ(over[2], 255);
}

TEST_F(IconRasterizerTest, EdgesAreSmoothedBySamples) {
    Ball(Vec3(0.0f, 0.0f, 5.0f), Color(1, 1, 1, 1), 1.5f);
    const auto px = Render(4);
    int partial = 0;
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] > 0 && px[i] < 255) ++partial;
    EXPECT_GT(partial, 20) << "the silhouette has in-between alpha";
    EXPECT_EQ(At(px, kSize / 2, kSize / 2)[3], 255);
    EXPECT_EQ(At(px, 0, 0)[3], 0);
}

}  // namespace
