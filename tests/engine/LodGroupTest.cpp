// Models that cover few pixels are drawn as one stand-in, chosen per model and per camera
// from the size they are drawn at; their parts are not posed while nobody sees them.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderTexture.h"

using namespace petri::engine;

namespace {

constexpr int kPixelHeight = 400;

class LodTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Animator::SetPosingForCameras(true);
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetLocalPosition(Vec3(0, 0, -20));
        camera = go->AddComponent<Camera>();
        camera->projection = Camera::Projection::Orthographic;
        camera->targetTexture = RenderTexture::Create(kPixelHeight, kPixelHeight);
    }
    void TearDown() override { Animator::SetPosingForCameras(false); }

    // A two-part model 1.2 wide and 0.4 high: an opaque body and a glassy shell.
    GameObject* MakeModel(Vec3 at) {
        ModelBuilder b("model");
        b.AddPart("body", MeshFactory::Sphere(0.5f, 16, 12), Color(0.9f, 0.2f, 0.1f, 1.0f),
                  Vec3(0.0f), Vec3(0.0f), Vec3(1.0f, 0.3f, 0.3f));
        b.AddPart("shell", MeshFactory::Sphere(0.5f, 16, 12), Color(0.8f, 0.9f, 1.0f, 0.3f),
                  Vec3(0.1f, 0, 0), Vec3(0.0f), Vec3(1.2f, 0.4f, 0.4f));
        b.Motion("Swim", "body", PartMotion::Kind::Pulse, Vec3(1, 1, 1), 0.2f, 1.0f, 0.0f, 1.0f);
        GameObject* root = b.Finish();
        root->GetTransform().SetLocalPosition(at);
        auto* lod = root->AddComponent<LodGroup>();
        lod->standIn = MeshFactory::Sphere(0.5f, 6, 4);
        lod->standInBelow = 8.0f;
        return root;
    }
    // Half the picture's height in world units at which the model's radius is `pixels`.
    float SizeForPixels(const LodGroup& lod, float pixels) const {
        return lod.LocalRadius() * kPixelHeight / (2.0f * pixels);
    }
    void Frame() {
        engine.Step(1.0f / 60.0f);
        list.Collect(*camera, 1.0f, {}, kPixelHeight);
    }
    // In the last frame's list: the parts drawn of `full`, and the stand-ins drawn of `small`.
    struct Drawn {
        std::size_t fullParts = 0;
        std::size_t smallStandIns = 0;
    };
    Drawn DrawnOf(GameObject* full, GameObject* small) {
        Drawn drawn;
        const Mesh* standIn = small->GetComponent<LodGroup>()->standIn.get();
        for (const auto* items : {&list.Opaque(), &list.Blended()})
            for (const DrawItem& d : *items) {
                if (d.mesh == standIn) ++drawn.smallStandIns;
                if (d.renderer->GetTransform().Parent() == &full->GetTransform()) ++drawn.fullParts;
            }
        return drawn;
    }

    Engine engine;
    Camera* camera = nullptr;
    DrawList list;
};

struct SizeCase {
    const char* name;
    float pixels;  // the model's radius on screen
    bool standIn;
};

class LodChoice : public LodTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LodChoice, ASmallModelIsOneStandInAndALargeOneIsItsParts) {
    GameObject* model = MakeModel(Vec3(0.0f));
    engine.Step(1.0f / 60.0f);  // Start gathers the parts
    const LodGroup& lod = *model->GetComponent<LodGroup>();
    ASSERT_EQ(lod.Parts().size(), 2u);
    camera->orthographicSize = SizeForPixels(lod, GetParam().pixels);
    list.Collect(*camera, 1.0f, {}, kPixelHeight);
    if (GetParam().standIn) {
        ASSERT_EQ(list.Size(), 1u);
        const DrawItem& d = list.Opaque().at(0);
        EXPECT_EQ(d.mesh, lod.standIn.get());
        // Coloured like the opaque body, shaped like the parts' box (the shell's).
        EXPECT_EQ(d.material, lod.Parts()[0]->GetMaterial());
        EXPECT_NEAR(glm::length(Vec3(d.model[0])), 1.2f, 1e-3f);
        EXPECT_NEAR(glm::length(Vec3(d.model[1])), 0.4f, 1e-3f);
        EXPECT_NEAR(d.model[3].x, 0.1f, 1e-3f);
        EXPECT_EQ(list.StandIns(), 1u);
    } else {
        EXPECT_EQ(list.Opaque().size(), 1u);
        EXPECT_EQ(list.Blended().size(), 1u);
        for (const DrawItem& d : list.Opaque()) EXPECT_NE(d.mesh, lod.standIn.get());
        EXPECT_EQ(list.StandIns(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LodChoice,
                         ::testing::Values(SizeCase{"Speck", 2.0f, true},
                                           SizeCase{"JustBelow", 7.5f, true},
                                           SizeCase{"JustAbove", 8.5f, false},
                                           SizeCase{"Close", 60.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LodTest, EachModelChoosesForItself) {
    // A perspective camera: the near model is large, the far one small.
    camera->projection = Camera::Projection::Perspective;
    camera->fieldOfView = 30.0f;
    GameObject* nearModel = MakeModel(Vec3(0, 0, -16));
    GameObject* farModel = MakeModel(Vec3(0, 0, 200));
    Frame();
    const Drawn drawn = DrawnOf(nearModel, farModel);
    EXPECT_EQ(drawn.smallStandIns, 1u);
    EXPECT_EQ(drawn.fullParts, 2u);
}

TEST_F(LodTest, WithoutAPixelHeightEveryModelIsDrawnInFull) {
    MakeModel(Vec3(0.0f));
    engine.Step(1.0f / 60.0f);
    camera->orthographicSize = 500.0f;
    list.Collect(*camera, 1.0f);
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.StandIns(), 0u);
}

TEST_F(LodTest, AStandInFollowsTheCameraDrawingIt) {
    // A second camera close up sees the same model in full in the same frame.
    GameObject* model = MakeModel(Vec3(0.0f));
    engine.Step(1.0f / 60.0f);
    const LodGroup& lod = *model->GetComponent<LodGroup>();
    camera->orthographicSize = SizeForPixels(lod, 2.0f);
    GameObject* closeObject = GameObject::Create("Close");
    closeObject->GetTransform().SetLocalPosition(Vec3(0, 0, -20));
    auto* close = closeObject->AddComponent<Camera>();
    close->projection = Camera::Projection::Orthographic;
    close->orthographicSize = SizeForPixels(lod, 50.0f);
    close->targetTexture = RenderTexture::Create(kPixelHeight, kPixelHeight);
    DrawList far;
    far.Collect(*camera, 1.0f, {}, kPixelHeight);
    list.Collect(*close, 1.0f, {}, kPixelHeight);
    EXPECT_EQ(far.Size(), 1u);
    EXPECT_EQ(list.Size(), 2u);
}

TEST_F(LodTest, PartsOfAModelSeenOnlyAsAStandInAreNotPosed) {
    GameObject* model = MakeModel(Vec3(0.0f));
    Transform& body = *model->GetTransform().GetChild(0);
    Frame();
    const LodGroup& lod = *model->GetComponent<LodGroup>();

    camera->orthographicSize = SizeForPixels(lod, 2.0f);
    Frame();
    Frame();
    const Vec3 held = body.LocalScale();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(body.LocalScale(), held) << "posed while only its stand-in was drawn";

    // Drawn in full again: the pulse moves the body.
    camera->orthographicSize = SizeForPixels(lod, 40.0f);
    Frame();
    bool moved = false;
    for (int i = 0; i < 10 && !moved; ++i) {
        Frame();
        moved = body.LocalScale() != held;
    }
    EXPECT_TRUE(moved);
}

// At x4, or on a display that falls behind, several frames run between two draws; the
// latest draw still decides that the parts are not seen.
TEST_F(LodTest, PartsOfAStandInStayUnposedWhileSeveralFramesRunBetweenDraws) {
    GameObject* model = MakeModel(Vec3(0.0f));
    Transform& body = *model->GetTransform().GetChild(0);
    Frame();
    const LodGroup& lod = *model->GetComponent<LodGroup>();
    camera->orthographicSize = SizeForPixels(lod, 2.0f);
    Frame();
    Frame();
    const Vec3 held = body.LocalScale();
    for (int draw = 0; draw < 5; ++draw) {
        for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60.0f);
        list.Collect(*camera, 1.0f, {}, kPixelHeight);
        EXPECT_EQ(body.LocalScale(), held) << "posed between draws, draw " << draw;
    }
    // Large again: the next frames pose it, also four to a draw.
    camera->orthographicSize = SizeForPixels(lod, 40.0f);
    list.Collect(*camera, 1.0f, {}, kPixelHeight);
    for (int i = 0; i < 4; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_NE(body.LocalScale(), held);
}

// What a small model's group changes in the list: the parts of an enabled group give way
// to its stand-in, those of a switched-off group are drawn in full again, and a model far
// outside the view gives nothing.
struct GroupCase {
    const char* name;
    void (*change)(GameObject& model, LodGroup& lod);
    std::size_t standIns;
    std::size_t parts;
};

class GroupStateCase : public LodTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupStateCase, TheListHoldsTheStandInOrThePartsAsTheGroupSays) {
    GameObject* model = MakeModel(Vec3(0.0f));
    Frame();
    LodGroup& lod = *model->GetComponent<LodGroup>();
    camera->orthographicSize = SizeForPixels(lod, 2.0f);
    GetParam().change(*model, lod);
    Frame();
    std::size_t parts = 0;
    for (const auto* items : {&list.Opaque(), &list.Blended()})
        for (const DrawItem& d : *items)
            if (d.mesh != lod.standIn.get()) ++parts;
    EXPECT_EQ(list.StandIns(), GetParam().standIns);
    EXPECT_EQ(parts, GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GroupStateCase,
    ::testing::Values(
        GroupCase{"Enabled", [](GameObject&, LodGroup&) {}, 1, 0},
        GroupCase{"SwitchedOff", [](GameObject&, LodGroup& lod) { lod.SetEnabled(false); }, 0,
                  2},
        GroupCase{"SwitchedOffAndOnAgain",
                  [](GameObject&, LodGroup& lod) {
                      lod.SetEnabled(false);
                      lod.SetEnabled(true);
                  },
                  1, 0},
        GroupCase{"OnePartSwitchedOff",
                  [](GameObject& model, LodGroup&) {
                      model.GetTransform().GetChild(1)->GetGameObject().SetActive(false);
                  },
                  1, 0},
        GroupCase{"FarOutsideTheView",
                  [](GameObject& model, LodGroup&) {
                      model.GetTransform().SetLocalPosition(Vec3(1000.0f, 0.0f, 0.0f));
                  },
                  0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Renderers leave the enabled list as units die; the groups their neighbours belong to
// must stay with them, or a large model would vanish behind a small one's stand-in.
TEST_F(LodTest, EachRendererKeepsItsGroupWhenOthersLeaveTheList) {
    camera->projection = Camera::Projection::Perspective;
    camera->fieldOfView = 30.0f;
    GameObject* farFirst = MakeModel(Vec3(0, 0, 200));
    GameObject* nearModel = MakeModel(Vec3(0, 0, -16));
    GameObject* farLast = MakeModel(Vec3(0, 0, 200));
    Frame();
    Destroy(farFirst);
    Frame();
    Frame();
    const Drawn drawn = DrawnOf(nearModel, farLast);
    EXPECT_EQ(drawn.smallStandIns, 1u);
    EXPECT_EQ(drawn.fullParts, 2u);
    EXPECT_EQ(list.Size(), 3u);
}

}  // namespace
