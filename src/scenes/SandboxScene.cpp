// Builds the demo: the values table first, then short builders for the dish, the cell
// kinds, the view, the controller and the interface.

#include "scenes/SandboxScene.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Beat.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "localisation/LGKey.h"
#include "localisation/LanguageManager.h"
#include "sandbox/AnimatorStart.h"
#include "sandbox/Cam.h"
#include "sandbox/Cell.h"
#include "sandbox/Copulation.h"
#include "sandbox/FishEyeEffect.h"
#include "sandbox/Main.h"
#include "sandbox/Stirrer.h"
#include "sandbox/SandboxReport.h"

namespace petri {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::UiPlace;
using engine::Vec2;
using engine::Vec3;

namespace {

// ---- the scene's values ----

/// What a cell kind looks like: the body and the parts that swim with it.
enum class BodyShape { Round, Rod, Flagellate, Hunter };

// One row of the table of cell kinds. BuildCell spreads most of it over the Rigidbody, the Cell
// component and the body, but leaves count out: BuildSandboxScene hands that to Main beside the
// template. The name serves twice, for the object and, behind "SandboxCell_", for its template.
struct CellKind {
    const char* name;
    BodyShape shape;
    Color tint;
    int count;
    float scale;  // the template's uniform scale
    float mass;
    float pregnantAge;
    Vec2 pregnantRate;
    Vec2 birthRate;
    float copulateRate;
    float containgusRate;
    float life;
    bool carnivorous;
};

struct SandboxSceneValues {
    // ---- cell kinds (the carnivore is larger than its prey, so it can eat them) ----
    static constexpr std::array<CellKind, 4> kinds{{
        {"Coccus", BodyShape::Round, {0.33f, 0.72f, 1.0f, 1.0f}, 32, 1.0f, 1.0f, 5.0f,
         {6.0f, 12.0f}, {-0.8f, 1.8f}, 0.8f, 0.08f, 40.0f, false},
        {"Bacillus", BodyShape::Rod, {1.0f, 0.82f, 0.3f, 1.0f}, 32, 1.0f, 1.0f, 5.0f,
         {6.0f, 12.0f}, {-0.8f, 1.8f}, 0.8f, 0.08f, 36.0f, false},
        {"Euglena", BodyShape::Flagellate, {0.35f, 0.92f, 0.55f, 1.0f}, 32, 1.05f, 1.0f, 5.0f,
         {6.0f, 12.0f}, {-0.8f, 1.8f}, 0.8f, 0.08f, 44.0f, false},
        {"Amoeba", BodyShape::Hunter, {1.0f, 0.38f, 0.32f, 1.0f}, 1, 1.1f, 6.0f, 7.0f,
         {6.0f, 12.0f}, {-0.8f, 1.8f}, 0.8f, 0.08f, 55.0f, true},
    }};
    /// Cells start on this layer and move to the default layer when they come of age.
    static constexpr int youngLayer = 8;
    static constexpr float cellRadius = 0.5f;
    static constexpr float cellBounciness = 1.0f;

    // ---- spawning ----
    static constexpr Vec2 sizeRandom{0.85f, 1.15f};
    static constexpr Vec2 massRandom{0.8f, 1.2f};
    static constexpr Vec2 forceRandom{-2.5f, 2.5f};
    static constexpr Vec2 lifeRandom{0.8f, 1.25f};
    /// No child grows past a quarter of the dish's width, however its lineage mutated.
    static constexpr float maxChildScale = 2.0f;
    static constexpr Color virusColor{0.62f, 0.95f, 0.15f, 1.0f};
    /// Cells start white and take on their colour over a second.
    static constexpr Color newbornColor{0.95f, 0.97f, 1.0f, 1.0f};
    static constexpr Color flashColor{1.0f, 1.0f, 0.95f, 0.7f};
    /// How far a cell's surface ripples as it swims (share of each part's radius), and
    /// the screen radius (pixels) below which a cell is drawn as one blob.
    static constexpr float cellWobble = 0.05f;
    static constexpr float cellStandInBelow = 6.0f;
    /// A flagellate's whip: from inside the back of its body, pointing backwards; the
    /// renderer bends it in a wave from base to tip with the cell's swimming clock
    /// (sideways reach per unit of length at the tip).
    static constexpr float flagellumRadius = 0.05f;
    static constexpr float flagellumLength = 0.75f;
    static constexpr int flagellumSides = 6;
    static constexpr int flagellumRows = 6;
    static constexpr float flagellumTipShare = 0.4f;
    static constexpr Vec3 flagellumBase{0.0f, 0.0f, -0.25f};
    static constexpr Vec3 flagellumEuler{-90.0f, 0.0f, 0.0f};  // +Y (base to tip) to -Z
    static constexpr float flagellumReach = 0.3f;

    // ---- dish (vertical axis Y) ----
    static constexpr float dishRadius = 6.3f;
    static constexpr float dishHalfHeight = 4.8f;
    // The walls grow outward from the dish: BuildDish shifts the boxes by half of this, so the
    // inner faces stay at 6.3 from the axis and 4.8 from the middle. The depth also makes it
    // harder for a fast cell to pass through within one physics step.
    static constexpr float wallThickness = 4.0f;
    static constexpr int wallSegments = 36;
    static constexpr Color floorColor{0.1f, 0.16f, 0.2f, 1.0f};
    static constexpr Color rimColor{0.7f, 0.9f, 1.0f, 0.5f};
    /// The stirrer: thin glass blades through the dish's centre, one turn per period.
    static constexpr int stirrerBlades = 2;
    // Eight wide in a dish 12.6 across leaves about 2.3 between a blade's edge and the wall, and
    // nine high in 9.6 leaves 0.3 above and below, so the turning blades stay clear of the dish.
    static constexpr Vec3 stirrerBlade{8.0f, 9.0f, 0.25f};
    static constexpr float stirPeriod = 12.0f;
    static constexpr Color stirrerColor{0.75f, 0.92f, 1.0f, 0.12f};

    // ---- view ----
    static constexpr Vec3 cameraOffset{0.0f, 10.0f, -26.0f};
    static constexpr Vec3 cameraEuler{20.0f, 0.0f, 0.0f};
    static constexpr float fieldOfView = 50.0f;
    /// The screen shape the view is framed for (a phone's 9:16): a narrower screen (a tall
    /// phone) widens the view until the glass fits its width as it does there.
    static constexpr float framedAspect = 9.0f / 16.0f;
    static constexpr Color backgroundColor{0.03f, 0.06f, 0.09f, 1.0f};
    static constexpr float lensStrength = 0.25f;
    static constexpr Vec3 sunEuler{50.0f, 30.0f, 0.0f};
    static constexpr Color ambientLight{0.5f, 0.55f, 0.6f, 1.0f};

    // ---- interface (canvas units on the 1080 x 1920 reference, matching the width) ----
    static constexpr float labelLeft = 40.0f;
    static constexpr float labelTop = 50.0f;
    static constexpr float labelHeight = 64.0f;
    static constexpr float labelWidth = 620.0f;
    static constexpr int labelFontSize = 46;
    static constexpr Color textColor{0.95f, 0.98f, 1.0f, 1.0f};
    static constexpr Color panelColor{0.02f, 0.05f, 0.08f, 0.55f};
    static constexpr Vec2 backSize{240.0f, 110.0f};
    static constexpr Color backColor{0.2f, 0.45f, 0.62f, 1.0f};
    static constexpr const char* backLabel = "Back";
    static constexpr const char* backKey = "sandbox_back";

    // ---- sound ----
    static constexpr float matingVolume = 0.45f;
};

using V = SandboxSceneValues;

// ---- the mating sound: a short rising bubble, made once ----
std::shared_ptr<const engine::AudioClip> MatingClip() {
    static std::shared_ptr<const engine::AudioClip> clip = [] {
        constexpr float kSeconds = 0.22f;
        constexpr float kTwoPi = 6.2831853f;
        const int n = static_cast<int>(kSeconds * engine::AudioClip::kSampleRate);
        std::vector<float> samples(static_cast<std::size_t>(n));
        float phase = 0.0f;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / engine::AudioClip::kSampleRate;
            // The pitch climbs in a straight line from 320 Hz to 1220 Hz; halfway, at 0.11 s, it
            // is 770 Hz.
            const float frequency = 320.0f + 900.0f * t / kSeconds;
            // The phase is summed sample by sample because the frequency changes: the sine of
            // frequency times time would sweep faster than the frequency above says.
            phase += kTwoPi * frequency / engine::AudioClip::kSampleRate;
            // The ramp reaches 1 after 5 ms, which avoids a click at the start, and the decay has
            // fallen to exp(-3.08), about 0.05, by the end, so the cut there is hardly heard.
            const float envelope = std::min(1.0f, t * 200.0f) * std::exp(-t * 14.0f);
            samples[static_cast<std::size_t>(i)] = 0.5f * envelope * std::sin(phase);
        }
        return engine::AudioClip::Create("CellMating", std::move(samples));
    }();
    return clip;
}

// ---- cell kinds ----
GameObject* Part(engine::Transform& parent, const char* name,
                 std::shared_ptr<const engine::Mesh> mesh,
                 const std::shared_ptr<engine::Material>& material, const Vec3& position,
                 const Vec3& scale, const Vec3& euler = Vec3(0.0f)) {
    GameObject* part = GameObject::Create(name, &parent);
    part->GetTransform().SetLocalPosition(position);
    part->GetTransform().SetLocalScale(scale);
    part->GetTransform().SetLocalEulerAngles(euler);
    part->AddComponent<engine::MeshRenderer>(std::move(mesh), material);
    return part;
}

// The visible body (its parts share one material; a flagellum, which beats instead of
// rippling, has its own, and the cell tints them alike) and its "Swim" state: the body
// breathes, the pseudopods bob, and the flagellum beats with the same clock.
void BuildBody(GameObject& cell, BodyShape shape) {
    using engine::MeshFactory;
    using Kind = engine::PartMotion::Kind;
    // Soft and rim-lit, its surface rippling as the cell swims.
    auto material = engine::Material::Create(V::newbornColor, false, engine::Material::Shader::Soft);
    material->SetFloat("_Wobble", V::cellWobble);
    engine::Transform& root = cell.GetTransform();
    auto* animator = cell.AddComponent<engine::Animator>();
    engine::AnimationState& swim = animator->AddState(sandbox::AnimatorStart::kState, 1.2f);
    auto add = [&swim](GameObject* part, Kind kind, Vec3 axis, float amplitude, float cycles,
                       float phase = 0.0f) {
        engine::PartMotion m;
        m.part = &part->GetTransform();
        m.kind = kind;
        m.axis = axis;
        m.amplitude = amplitude;
        m.cycles = cycles;
        m.phase = phase;
        swim.motions.push_back(m);
    };
    switch (shape) {
        case BodyShape::Round: {
            GameObject* body = Part(root, "Body", MeshFactory::Sphere(0.5f, 20), material,
                                    Vec3(0.0f), Vec3(1.0f));
            add(body, Kind::Pulse, Vec3(1.0f, -0.6f, 1.0f), 0.08f, 1.0f);
            break;
        }
        case BodyShape::Rod: {
            GameObject* body = Part(root, "Body", MeshFactory::Capsule(0.3f, 1.0f, 16, 6),
                                    material, Vec3(0.0f), Vec3(1.0f), Vec3(90.0f, 0.0f, 0.0f));
            add(body, Kind::Sway, Vec3(0.0f, 1.0f, 0.0f), 12.0f, 1.0f);
            break;
        }
        case BodyShape::Flagellate: {
            GameObject* body = Part(root, "Body", MeshFactory::Sphere(0.4f, 18), material,
                                    Vec3(0.0f, 0.0f, 0.08f), Vec3(0.9f, 0.9f, 1.25f));
            add(body, Kind::Pulse, Vec3(0.5f, 0.5f, -0.4f), 0.06f, 1.0f);
            auto whip = engine::Material::Create(V::newbornColor, false, engine::Material::Shader::Soft);
            whip->SetFloat(engine::Beat::kAmount, V::flagellumReach);
            Part(root, "Flagellum",
                 MeshFactory::Whip(V::flagellumRadius, V::flagellumLength, V::flagellumSides,
                                   V::flagellumRows, V::flagellumTipShare),
                 whip, V::flagellumBase, Vec3(1.0f), V::flagellumEuler);
            break;
        }
        case BodyShape::Hunter: {
            GameObject* body = Part(root, "Body", MeshFactory::Icosahedron(0.48f, 2), material,
                                    Vec3(0.0f), Vec3(1.0f));
            add(body, Kind::Pulse, Vec3(1.0f, -0.8f, 0.6f), 0.1f, 1.0f);
            for (int i = 0; i < 3; ++i) {
                const float a = 120.0f * static_cast<float>(i);
                GameObject* lobe = Part(body->GetTransform(), "Pseudopod",
                                        MeshFactory::Sphere(0.2f, 12), material,
                                        Vec3(0.38f * std::cos(glm::radians(a)), -0.1f,
                                             0.38f * std::sin(glm::radians(a))),
                                        Vec3(1.0f));
                add(lobe, Kind::Bob, Vec3(std::cos(glm::radians(a)), 0.0f,
                                         std::sin(glm::radians(a))),
                    0.08f, 1.0f, i / 3.0f);
            }
            break;
        }
    }
    cell.AddComponent<sandbox::AnimatorStart>();
    // The group gives the ripple its clock (the swim's); far cells are one soft blob.
    auto* lod = cell.AddComponent<engine::LodGroup>();
    lod->standIn = MeshFactory::ImpostorCard();
    lod->standInBelow = V::cellStandInBelow;
}

// Builds the template object of one kind: physics first, then the Cell with its settings, then the
// visible body. What varies between kinds comes from the row, so a new kind needs a table entry
// and, for a new look, a case in BuildBody.
GameObject* BuildCell(engine::Transform* parent, const CellKind& kind) {
    GameObject* go = GameObject::Create(kind.name, parent);
    go->SetLayer(V::youngLayer);
    go->GetTransform().SetLocalScale(Vec3(kind.scale));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(kind.mass);
    body->SetUseGravity(false);
    auto* collider = go->AddComponent<engine::SphereCollider>();
    collider->SetRadius(V::cellRadius);
    // No friction and full bounce here and on the walls, so contacts take as little motion as
    // possible out of the dish.
    collider->SetFriction(0.0f);
    collider->SetBounciness(V::cellBounciness);
    auto* cell = go->AddComponent<sandbox::Cell>();
    cell->pregnantAge = kind.pregnantAge;
    cell->pregnantRate = kind.pregnantRate;
    cell->birthRate = kind.birthRate;
    cell->copulateRate = kind.copulateRate;
    cell->containgusRate = kind.containgusRate;
    cell->tintColor = kind.tint;
    cell->life = kind.life;
    cell->carnivorous = kind.carnivorous;
    BuildBody(*go, kind.shape);
    return go;
}

// The flash is only a mesh with a Copulation component: it gets no collider or Rigidbody here, so
// it does not push cells, and its Unlit shader shows the colour without the scene's lighting.
GameObject* BuildFlash(engine::Transform* parent) {
    GameObject* go = GameObject::Create("Copulation", parent);
    go->AddComponent<engine::MeshRenderer>(
        engine::MeshFactory::Sphere(0.5f, 16),
        engine::Material::Create(V::flashColor, true, engine::Material::Shader::Unlit));
    go->AddComponent<sandbox::Copulation>();
    return go;
}

// ---- dish: a ring of walls, a floor and a lid, all named "Wall" so contacts skip them ----
GameObject* WallBox(engine::Transform& parent, const Vec3& position, float yaw, const Vec3& size) {
    GameObject* wall = GameObject::Create("Wall", &parent);
    wall->GetTransform().SetLocalPosition(position);
    wall->GetTransform().SetLocalEulerAngles(Vec3(0.0f, yaw, 0.0f));
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetFriction(0.0f);
    box->SetBounciness(1.0f);
    return wall;
}

void BuildDish(engine::Transform& dish) {
    constexpr float kPi = 3.14159265f;
    const float ring = V::dishRadius + V::wallThickness * 0.5f;
    const float segment = 2.0f * kPi * ring / V::wallSegments * 1.15f;
    const float height = 2.0f * (V::dishHalfHeight + V::wallThickness);
    for (int i = 0; i < V::wallSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / V::wallSegments;
        WallBox(dish, Vec3(std::sin(a) * ring, 0.0f, std::cos(a) * ring), glm::degrees(a),
                Vec3(segment, height, V::wallThickness));
    }
    const float plate = 2.0f * (V::dishRadius + V::wallThickness * 2.0f);
    const float y = V::dishHalfHeight + V::wallThickness * 0.5f;
    WallBox(dish, Vec3(0.0f, -y, 0.0f), 0.0f, Vec3(plate, V::wallThickness, plate));
    WallBox(dish, Vec3(0.0f, y, 0.0f), 0.0f, Vec3(plate, V::wallThickness, plate));

    // A slowly turning glass stirrer keeps the culture moving: without it every death and
    // every averaged child velocity would drain the dish's motion until nothing met.
    GameObject* stirrer = GameObject::Create("Stirrer", &dish);
    stirrer->AddComponent<sandbox::Stirrer>()->period = V::stirPeriod;
    auto glass = engine::Material::Create(V::stirrerColor, true, engine::Material::Shader::Glass);
    for (int i = 0; i < V::stirrerBlades; ++i) {
        GameObject* blade = WallBox(stirrer->GetTransform(), Vec3(0.0f),
                                    180.0f * static_cast<float>(i) / V::stirrerBlades,
                                    V::stirrerBlade);
        auto* body = blade->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        blade->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Box(V::stirrerBlade), glass);
    }

    // What the player sees: a dark agar floor whose gel climbs the glass, and glass rims
    // at the floor and the lid that catch the light.
    auto agar = engine::Material::Create(V::floorColor, false, engine::Material::Shader::Ground);
    agar->SetFloat("_Radius", V::dishRadius);
    Part(dish, "DishFloor", engine::MeshFactory::Cylinder(V::dishRadius, 0.2f, 64), agar,
         Vec3(0.0f, -V::dishHalfHeight - 0.1f, 0.0f), Vec3(1.0f));
    for (float rimY : {-V::dishHalfHeight, V::dishHalfHeight})
        Part(dish, "DishRim", engine::MeshFactory::Torus(V::dishRadius + 0.15f, 0.15f, 64, 10),
             engine::Material::Create(V::rimColor, true, engine::Material::Shader::Glass),
             Vec3(0.0f, rimY, 0.0f), Vec3(1.0f));
}

// ---- view: a pivot at the dish's centre turns; the camera hangs from it ----

/// The vertical field of view for a screen of `aspect` (width / height).
float FieldOfViewFor(float aspect) {
    if (!(aspect > 0.0f) || aspect >= V::framedAspect) return V::fieldOfView;
    const float halfWidth = std::tan(glm::radians(V::fieldOfView * 0.5f)) * V::framedAspect;
    return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

void BuildView() {
    GameObject* pivot = GameObject::Create("CameraPivot");
    pivot->AddComponent<sandbox::Cam>();
    GameObject* cameraObject = GameObject::Create("Main Camera", &pivot->GetTransform());
    cameraObject->GetTransform().SetLocalPosition(V::cameraOffset);
    cameraObject->GetTransform().SetLocalEulerAngles(V::cameraEuler);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    const int height = engine::Device::ScreenHeight();
    camera->fieldOfView = FieldOfViewFor(
        height > 0 ? static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height) : 0.0f);
    camera->backgroundColor = V::backgroundColor;
    auto lens = engine::Material::Create(Color::White(), false, engine::Material::Shader::FishEye);
    lens->SetFloat("_Strength", V::lensStrength);
    cameraObject->AddComponent<sandbox::FishEyeEffect>()->mat = lens;

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetLocalEulerAngles(V::sunEuler);
    sun->AddComponent<engine::Light>();
    engine::RenderSettings::SetAmbientLight(V::ambientLight);
}

// ---- interface: the statistics at the top left, the way back at the top right ----
UiPlace TopRight(float x, float y, float w, float h) {
    UiPlace p;
    // With anchors and pivot all in the parent's top right corner, x and y count inward from the
    // right and top edges; they are negated below because inward is left and down. An x and y of
    // 40 give the position (-40, -40).
    p.anchorMin = p.anchorMax = {1.0f, 1.0f};
    p.pivot = {1.0f, 1.0f};
    p.position = {-x, -y};
    p.size = {w, h};
    return p;
}

// Creates the labels and stores each in its field of main, so main must exist before the call. The
// labels start empty; this function writes no numbers into them.
void BuildInterface(sandbox::Main& main) {
    engine::Canvas* canvas = UiFactory::ScreenCanvas("Canvas", 0.0f);
    engine::Transform& root = canvas->GetTransform();
    // 64 * 5 + 30 = 350: five rows with a margin of 15 above and below.
    const float panelHeight = V::labelHeight * 5.0f + 30.0f;
    engine::Image* panel = UiFactory::Panel(
        root, "Statistics",
        UiPlace::TopLeft(V::labelLeft - 15.0f, V::labelTop - 15.0f, V::labelWidth, panelHeight),
        V::panelColor);
    // Keeps the panel from taking touches, so a swipe that starts over it is not caught here.
    panel->SetRaycastTarget(false);
    // The order must match kNames, since one index picks both the label's object name and the
    // field it is stored in.
    std::array<engine::Handle<engine::Text>*, 5> slots = {&main.population, &main.mass,
                                                          &main.speed, &main.life, &main.size};
    static constexpr const char* kNames[5] = {"Population", "Mass", "Speed", "Life", "Size"};
    for (int i = 0; i < 5; ++i) {
        engine::Text* label = UiFactory::Label(
            panel->GetTransform(), kNames[i], "",
            UiPlace::TopLeft(15.0f, 15.0f + V::labelHeight * static_cast<float>(i),
                             V::labelWidth - 30.0f, V::labelHeight),
            V::labelFontSize, engine::TextAnchor::MiddleLeft);
        label->SetColor(V::textColor);
        *slots[static_cast<std::size_t>(i)] = label;
    }
    engine::Button* back = UiFactory::Button(root, "BTN_Back", V::backLabel,
                                             TopRight(40.0f, 40.0f, V::backSize.x, V::backSize.y),
                                             V::backColor);
    // The caption follows the player's language when the library has loaded one; opened
    // straight from the command line it keeps its built-in word.
    if (engine::Transform* caption = back->GetTransform().GetChild(0))
        if (auto* text = caption->GetGameObject().GetComponent<engine::Text>()) {
            text->SetColor(V::textColor);
            caption->GetGameObject().AddComponent<LGKey>(V::backKey);
            LanguageManager::ChangeLanguageText(text);
        }
    // The target is asked for on the click, not while building, so a Library scene registered
    // later is still found.
    back->onClick.AddListener([] { engine::Engine::Get().LoadScene(SandboxReturnScene()); });
}

}  // namespace

const char* SandboxReturnScene() {
    return engine::Engine::Get().HasScene("Library") ? "Library" : "Main";
}

// Puts the whole demo together. UI and audio come first, then the templates, the view and the
// dish, then Main with its references, and the interface last because it writes into Main. The
// scene argument is unused: objects are made through GameObject::Create.
void BuildSandboxScene(engine::Scene& /*scene*/) {
    engine::Engine& engine = engine::Engine::Get();
    engine::UiSystem::Install(engine);
    engine::AudioSystem::Ensure(engine);

    std::vector<const engine::Template*> kinds;
    std::vector<int> counts;
    for (const CellKind& kind : V::kinds) {
        // The lambda keeps a reference to the table row; it stays valid after this function
        // returns only because V::kinds is static.
        kinds.push_back(engine.RegisterTemplate(
            std::string("SandboxCell_") + kind.name,
            [&kind](engine::Transform* parent) { return BuildCell(parent, kind); }));
        // Grows in step with kinds, so cells[i] and cellNumbers[i] in Main describe the same kind.
        counts.push_back(kind.count);
    }
    const engine::Template* flash = engine.RegisterTemplate("SandboxCopulation", BuildFlash);

    BuildView();
    GameObject* dish = GameObject::Create("Dish");
    BuildDish(dish->GetTransform());
    GameObject* ground = GameObject::Create("ground", &dish->GetTransform());
    GameObject* effects = GameObject::Create("effect", &dish->GetTransform());

    GameObject* controller = GameObject::Create("Main");
    auto* sound = controller->AddComponent<engine::AudioSource>();
    sound->SetVolume(V::matingVolume);
    auto* main = controller->AddComponent<sandbox::Main>();
    main->virusColor = V::virusColor;
    main->cellNumbers = counts;
    main->sizeRandom = V::sizeRandom;
    main->massRandom = V::massRandom;
    main->forceRandom = V::forceRandom;
    main->lifeRandom = V::lifeRandom;
    main->maxChildScale = V::maxChildScale;
    main->ground = ground;
    main->copulation = flash;
    main->effect = effects;
    main->cells = kinds;
    main->a_copulate = sound;
    main->c_copulate = MatingClip();
    controller->AddComponent<sandbox::SandboxReport>();
    BuildInterface(*main);
}

}  // namespace petri
