/*
 * Exercises the path from scene objects to what gets drawn: cameras project points, the draw list
 * picks and sorts renderers and lights, and materials and the model builder supply what is drawn.
 * The fixture owns an engine and offers helpers that create cameras and balls in the scene. Tests
 * then change layers, colours or enabled flags and collect again, because a draw list shows the
 * scene as it was at the Collect call. The camera tests run once per projection, since both must
 * agree on axes, depth and winding.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialCopyHook.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/RenderTexture.h"

using namespace petri::engine;

namespace {

// GoogleTest constructs a new fixture for each test, so each one starts with its own engine, in
// place before SetUp runs and destroyed with the fixture.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Cleared so that a later search of the log finds only messages from the running test.
        Log::Clear();
        Random::Seed(7);
    }

    GameObject* MakeCamera(Vec3 position, Vec3 euler = Vec3(0.0f)) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform().SetLocalPosition(position);
        go->GetTransform().SetLocalEulerAngles(euler);
        Camera* cam = go->AddComponent<Camera>();
        // The 200 by 100 target fixes the aspect ratio at 2 and puts the picture centre at pixel
        // (100, 50), which the projection tests rely on.
        cam->targetTexture = RenderTexture::Create(200, 100);
        return go;
    }

    // Each ball gets a material of its own, so a test can recolour one without touching the
    // others, even where they share a mesh.
    MeshRenderer* MakeBall(const std::string& name, Vec3 position, Color color = Color::White()) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetLocalPosition(position);
        return go->AddComponent<MeshRenderer>(MeshFactory::Sphere(), Material::Create(color));
    }

    Engine engine;
};

// ---- camera ----

struct ProjectionCase {
    const char* name;
    Camera::Projection projection;
};

void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

// RenderTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CameraProjectionTest : public RenderTest,
                             public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjectionTest, PicturesKeepTheCameraAxesRightAndUp) {
    // A camera turned to look down the world -Y axis, as over a dish.
    Camera* cam = MakeCamera(Vec3(0, 10, 0), Vec3(90, 0, 0))->GetComponent<Camera>();
    cam->projection = GetParam().projection;
    // The camera stands 10 above the origin and looks straight down, so the origin lands at the
    // picture centre with z = 10, the distance ahead of the camera in world units.
    Vec3 centre = cam->WorldToScreenPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    const Transform& t = cam->GetTransform();
    // The axis is used here as a world point. It lies one unit from the origin, in the plane the
    // camera looks down on, so its offset from the centre shows where that axis points in the
    // picture.
    Vec3 right = cam->WorldToScreenPoint(t.Right());
    Vec3 up = cam->WorldToScreenPoint(t.Up());
    EXPECT_GT(right.x, centre.x) << "the camera's right must be the picture's right";
    EXPECT_NEAR(right.y, centre.y, 1e-2f);
    EXPECT_GT(up.y, centre.y) << "the camera's up must be the picture's up";
}

TEST_P(CameraProjectionTest, ScreenPointsRoundTripThroughTheWorld) {
    Camera* cam = MakeCamera(Vec3(1, 2, -8), Vec3(10, 20, 0))->GetComponent<Camera>();
    cam->projection = GetParam().projection;
    // Two opposite corners and one inner point, with x and y in pixels and z as the distance ahead
    // of the camera.
    for (Vec3 screen : {Vec3(0, 0, 3), Vec3(200, 100, 7), Vec3(37, 81, 12.5f)}) {
        Vec3 world = cam->ScreenToWorldPoint(screen);
        Vec3 back = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 1e-2f);
        EXPECT_NEAR(back.y, screen.y, 1e-2f);
        EXPECT_NEAR(back.z, screen.z, 1e-3f);
        ViewRay ray = cam->ScreenPointToRay(Vec2(screen));
        // Any point on the ray must project back to the pixel it came from. Depth is not compared,
        // because four units along a slanted ray are not four units straight ahead.
        Vec3 onRay = cam->WorldToScreenPoint(ray.GetPoint(4.0f));
        EXPECT_NEAR(onRay.x, screen.x, 1e-2f);
        EXPECT_NEAR(onRay.y, screen.y, 1e-2f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

// GoogleTest applies this to the whole suite, including the test defined further down.
INSTANTIATE_TEST_SUITE_P(
    Projections, CameraProjectionTest,
    ::testing::Values(ProjectionCase{"Perspective", Camera::Projection::Perspective},
                      ProjectionCase{"Orthographic", Camera::Projection::Orthographic}),
    [](const auto& info) { return info.param.name; });

// The renderer culls counter-clockwise screen triangles; every triangle that faces the
// camera must therefore come out clockwise, from any viewpoint.
TEST_P(CameraProjectionTest, TrianglesFacingTheCameraProjectClockwise) {
    for (Vec3 euler : {Vec3(0, 0, 0), Vec3(90, 0, 0), Vec3(30, 135, 10)}) {
        GameObject* go = MakeCamera(Vec3(0), euler);
        Camera* cam = go->GetComponent<Camera>();
        cam->projection = GetParam().projection;
        // Backs the camera off along its own view axis so that the sphere at the origin is centred
        // in front of it. The eye position and the matrix are read after this move; read earlier,
        // they would describe a camera inside the sphere.
        go->GetTransform().SetLocalPosition(-go->GetTransform().Forward() * 6.0f);
        const Vec3 eye = go->GetTransform().Position();
        const Mat4 vp = cam->ViewProjection();
        auto mesh = MeshFactory::Sphere();
        int facing = 0;
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            Vec3 p[3];
            Vec2 s[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = mesh->vertices[mesh->indices[t + k]].position;
                Vec4 clip = vp * Vec4(p[k], 1.0f);
                // The divide by w gives normalised coordinates, where perspective has taken
                // effect; the winding is judged on these.
                s[k] = Vec2(clip) / clip.w;
            }
            Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            // Orthographic view lines are parallel, so the direction to the viewer is the same for
            // each triangle. In perspective it depends on where the triangle is.
            Vec3 toEye = cam->projection == Camera::Projection::Orthographic
                             ? -go->GetTransform().Forward()
                             : eye - p[0];
            // Skips slivers, triangles turned away and those seen almost edge-on, whose projected
            // area is too close to zero for its sign to mean much.
            if (glm::length(n) < 1e-6f || glm::dot(n, toEye) <= 1e-4f) continue;
            // Twice the signed area, negative when the points run clockwise with y up. For (0,0),
            // (0,1), (1,0) it is 0 * 0 - 1 * 1 = -1.
            float area =
                (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            ASSERT_LT(area, 0.0f) << "triangle " << t / 3;
            ++facing;
        }
        // Guards against a pass in which nearly all triangles were skipped.
        EXPECT_GT(facing, 100);
        Destroy(go);
    }
}

TEST_F(RenderTest, MainCameraIsTheLowestScreenCameraAndIgnoresDisabledOnes) {
    GameObject* a = GameObject::Create("A");
    Camera* ca = a->AddComponent<Camera>();
    ca->depth = 5;
    GameObject* b = GameObject::Create("B");
    Camera* cb = b->AddComponent<Camera>();
    cb->depth = 1;
    GameObject* offscreen = GameObject::Create("Offscreen");
    Camera* co = offscreen->AddComponent<Camera>();
    // The lowest depth of the three, yet it must not win while a camera without a target texture
    // is usable.
    co->depth = -10;
    co->targetTexture = RenderTexture::Create(8, 8);
    EXPECT_EQ(Camera::Main(), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), ca);
    ca->SetEnabled(false);
    // With both screen cameras out, the one that renders to a texture is the fallback.
    EXPECT_EQ(Camera::Main(), co);
}

// ---- draw list ----

TEST_F(RenderTest, DrawListLeavesOutWhatTheCameraMustNotShow) {
    Camera* cam = MakeCamera(Vec3(0, 0, -10))->GetComponent<Camera>();
    MakeBall("visible", Vec3(0, 0, 0));
    MakeBall("behind", Vec3(0, 0, -20));
    // In front of the camera in depth but far outside its side planes, unlike the ball behind it.
    MakeBall("farLeft", Vec3(-500, 0, 0));
    MeshRenderer* hiddenLayer = MakeBall("layer5", Vec3(0, 1, 0));
    hiddenLayer->GetGameObject().SetLayer(5);
    MeshRenderer* disabled = MakeBall("disabled", Vec3(0, 2, 0));
    disabled->SetEnabled(false);
    MeshRenderer* inactive = MakeBall("inactive", Vec3(0, 3, 0));
    inactive->GetGameObject().SetActive(false);
    MeshRenderer* noMaterial = MakeBall("noMaterial", Vec3(0, -1, 0));
    // The renderer stays enabled; with an empty material list it has nothing to draw with.
    noMaterial->SetMaterials({});
    // Clears bit 5 alone, so layer 5 is hidden and the other layers stay visible.
    cam->cullingMask = ~(1u << 5);

    DrawList list;
    list.Collect(*cam, cam->Aspect());
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Opaque()[0].renderer->GetGameObject().GetName(), "visible");

    inactive->GetGameObject().SetActive(true);
    cam->cullingMask = 0xffffffffu;
    list.Collect(*cam, cam->Aspect());
    // The three are visible, layer5 and inactive; the disabled ball and the one without a material
    // stay out. A count of 3 also shows that the second Collect replaced the first result and did
    // not add to it.
    EXPECT_EQ(list.Size(), 3u);
}

TEST_F(RenderTest, DrawListFilterRefusesRenderers) {
    Camera* cam = MakeCamera(Vec3(0, 0, -10))->GetComponent<Camera>();
    MakeBall("a", Vec3(0, 0, 0));
    MakeBall("b", Vec3(1, 0, 0));
    DrawList list;
    list.Collect(*cam, 1.0f,
                 [](const MeshRenderer& r) { return r.GetGameObject().GetName() != "a"; });
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Opaque()[0].renderer->GetGameObject().GetName(), "b");
}

TEST_F(RenderTest, OpaqueDrawsFrontToBackAndTransparentBackToFront) {
    Camera* cam = MakeCamera(Vec3(0, 0, -10))->GetComponent<Camera>();
    MakeBall("opaqueFar", Vec3(0, 0, 5));
    MakeBall("opaqueNear", Vec3(0, 0, -5));
    // An alpha of 0.4 is enough to put this ball in the blended list, with no call to SetBlended.
    MakeBall("glassNear", Vec3(0.5f, 0, -4), Color(1, 1, 1, 0.4f));
    MeshRenderer* fading = MakeBall("fadingFar", Vec3(0.5f, 0, 6));
    // A material not marked blended still fades once a tween lowers its alpha.
    fading->GetMaterial()->SetColor(Color(1, 0, 0, 0.5f));
    MeshRenderer* glass = MakeBall("glassMid", Vec3(0.5f, 0, 0));
    // The reverse case: the colour is left at the default white, so the flag alone has to move it
    // to the blended list.
    glass->GetMaterial()->SetBlended(true);

    DrawList list;
    // Seen from z = -10, the opaque balls are 5 and 15 away and the blended ones 16, 10 and 6.
    // Blending mixes with what is already in the picture, so farther surfaces must be drawn first;
    // opaque ones are sorted nearest first, which lets the depth test reject what they cover.
    list.Collect(*cam, cam->Aspect());
    ASSERT_EQ(list.Opaque().size(), 2u);
    EXPECT_EQ(list.Opaque()[0].renderer->GetGameObject().GetName(), "opaqueNear");
    EXPECT_EQ(list.Opaque()[1].renderer->GetGameObject().GetName(), "opaqueFar");
    ASSERT_EQ(list.Blended().size(), 3u);
    EXPECT_EQ(list.Blended()[0].renderer->GetGameObject().GetName(), "fadingFar");
    EXPECT_EQ(list.Blended()[1].renderer->GetGameObject().GetName(), "glassMid");
    EXPECT_EQ(list.Blended()[2].renderer->GetGameObject().GetName(), "glassNear");
}

TEST_F(RenderTest, EachMaterialDrawsItsOwnSubMesh) {
    Camera* cam = MakeCamera(Vec3(0, 0, -10))->GetComponent<Camera>();
    auto mesh = std::make_shared<Mesh>("TwoParts");
    mesh->Append(*MeshFactory::Box());
    mesh->Append(*MeshFactory::Sphere());
    GameObject* go = GameObject::Create("two");
    auto* r = go->AddComponent<MeshRenderer>(mesh, Material::Create(Color(1, 0, 0)));
    // Materials pair with sub-meshes by position, so the second one should yield a second draw
    // with a different index range.
    r->AddMaterial(Material::Create(Color(0, 1, 0)));
    DrawList list;
    list.Collect(*cam, 1.0f);
    ASSERT_EQ(list.Opaque().size(), 2u);
    EXPECT_NE(list.Opaque()[0].range.firstIndex, list.Opaque()[1].range.firstIndex);
}

TEST_F(RenderTest, LightsComeBrightestFirstAndDarkOnesAreLeftOut) {
    auto light = [](const char* name, float intensity) {
        Light* l = GameObject::Create(name)->AddComponent<Light>();
        l->intensity = intensity;
        return l;
    };
    light("dim", 0.3f);
    Light* bright = light("bright", 1.5f);
    light("off", 0.0f);
    light("a", 0.5f);
    light("b", 0.6f);
    light("c", 0.7f);
    // Five of the six lights shine and the limit is 4, so the weakest, at 0.3, has to drop out as
    // well as the one at zero. The 0.31 bound below catches it if it stays.
    auto lights = DrawList::ActiveLights(4);
    ASSERT_EQ(lights.size(), 4u);
    EXPECT_EQ(lights[0], bright);
    for (const Light* l : lights) EXPECT_GT(l->intensity, 0.31f);
}

TEST_F(RenderTest, LightShinesAlongItsForwardAxis) {
    Light* l = GameObject::Create("sun")->AddComponent<Light>();
    l->GetTransform().SetLocalEulerAngles(Vec3(90, 0, 0));
    Vec3 d = l->Direction();
    // A pitch of 90 degrees turns the forward axis from +Z to -Y, straight down.
    EXPECT_NEAR(d.y, -1.0f, 1e-5f);
}

// ---- materials and copies ----

TEST_F(RenderTest, CopyOfALiveObjectKeepsItsTintedColoursInItsOwnMaterials) {
    // The callback builds the model under the parent it is given; instances are then made from the
    // template it registers.
    const Template* t = engine.RegisterTemplate("Unit", [](Transform* parent) {
        ModelBuilder b("Unit", parent);
        b.AddPart("body", MeshFactory::Sphere(), Color(1, 1, 1));
        b.AddPart("shell", MeshFactory::Sphere(0.6f), Color(0.5f, 0.5f, 1, 0.3f));
        return b.Finish();
    });
    GameObject* original = Instantiate(*t);
    auto parts = original->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(parts.size(), 2u);
    parts[0]->GetMaterial()->SetColor(Color(1, 0, 0));
    parts[1]->GetMaterial()->SetColor(Color(0, 0, 1, 0.2f));

    // Copies a live object, not the template, so the copy must start from the tinted colours and
    // still own its materials. Recolouring the copy below shows whether the original follows.
    GameObject* copy = Instantiate(*original);
    auto copied = copy->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0]->GetMaterial()->GetColor(), Color(1, 0, 0));
    EXPECT_EQ(copied[1]->GetMaterial()->GetColor(), Color(0, 0, 1, 0.2f));
    copied[0]->GetMaterial()->SetColor(Color(0, 1, 0));
    EXPECT_EQ(parts[0]->GetMaterial()->GetColor(), Color(1, 0, 0)) << "copy shares a material";

    // A fresh instance from the template keeps the template's colour.
    GameObject* fresh = Instantiate(*t);
    // The first renderer found belongs to the body part, so white here means that tinting an
    // instance did not reach the template.
    EXPECT_EQ(fresh->GetComponentInChildren<MeshRenderer>()->GetMaterial()->GetColor(),
              Color(1, 1, 1));
}

TEST_F(RenderTest, CopyHookIsInstalledOnce) {
    MakeBall("a", Vec3(0));
    MakeBall("b", Vec3(0));
    EXPECT_TRUE(MaterialCopyHook::IsInstalled(engine));
    // Two renderers exist by now, so a hook added once per renderer would give a count of 2.
    EXPECT_EQ(engine.CopyHooks().size(), 1u);
}

TEST_F(RenderTest, MakeMaterialsUniqueSeparatesSharedMaterials) {
    auto shared = Material::Create(Color(0.2f, 0.2f, 0.2f));
    MeshRenderer* a = MakeBall("a", Vec3(0));
    MeshRenderer* b = MakeBall("b", Vec3(0));
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // Must come before the recolouring: until then both renderers point at one material, and the
    // change would show on a as well.
    b->MakeMaterialsUnique();
    b->GetMaterial()->SetColor(Color(1, 0, 0));
    EXPECT_EQ(a->GetMaterial()->GetColor(), Color(0.2f, 0.2f, 0.2f));
}

TEST_F(RenderTest, MaterialMainColourIsTheNamedColourProperty) {
    auto m = Material::Create(Color(0.1f, 0.2f, 0.3f));
    // The name "_Color" and the main colour are two ways to one value, so it is checked once in
    // each direction: set through one and read through the other.
    EXPECT_EQ(m->GetColor("_Color"), Color(0.1f, 0.2f, 0.3f));
    m->SetColor("_Color", Color::White());
    EXPECT_EQ(m->GetColor(), Color::White());
    m->SetFloat("_Strength", 0.4f);
    auto clone = m->Clone();
    EXPECT_FLOAT_EQ(clone->GetFloat("_Strength"), 0.4f);
    // The second argument is the result when the property was not set.
    EXPECT_FLOAT_EQ(clone->GetFloat("_Missing", 2.0f), 2.0f);
    // A clone copies the values but has to take a slot of its own.
    EXPECT_NE(clone->Slot(), m->Slot());
}

// ---- model builder ----

TEST_F(RenderTest, ModelBuilderNestsPartsAndBlendsTranslucentOnes) {
    ModelBuilder b("Virus");
    b.AddPart("core", MeshFactory::Icosahedron(), Color(0.9f, 0.2f, 0.2f));
    // The last argument names the part to attach to, so the spike becomes a child of the core and
    // moves with it.
    b.AddPart("spike", MeshFactory::Cylinder(0.05f, 0.4f), Color::White(), Vec3(0, 0.6f, 0),
              Vec3(0), Vec3(1), "core");
    b.AddPart("halo", MeshFactory::Torus(), Color(1, 1, 1, 0.5f));
    // No part is called "nope", so this one must hang from the root and leave a message with that
    // name in the log.
    b.AddPart("orphan", MeshFactory::Box(), Color::White(), Vec3(0), Vec3(0), Vec3(1), "nope");
    GameObject* root = b.Finish();
    EXPECT_EQ(&b.Part("spike")->GetTransform().Parent()->GetGameObject(), b.Part("core"));
    EXPECT_EQ(b.Part("orphan")->GetTransform().Parent(), &root->GetTransform());
    EXPECT_TRUE(Log::Contains("nope"));
    // Opacity decides this: the core colour gives no alpha and stays opaque, while the halo at 0.5
    // is marked blended.
    EXPECT_FALSE(b.Part("core")->GetComponent<MeshRenderer>()->GetMaterial()->IsBlended());
    EXPECT_TRUE(b.Part("halo")->GetComponent<MeshRenderer>()->GetMaterial()->IsBlended());
    EXPECT_NE(b.Part("core")->GetComponent<MeshRenderer>()->GetMaterial(),
              b.Part("spike")->GetComponent<MeshRenderer>()->GetMaterial());
}

}  // namespace
