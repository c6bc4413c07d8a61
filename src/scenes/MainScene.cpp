// Builds the simulation scene: the dish with its walls and trigger volumes, the camera and
// light, the tool targets, the controllers, then the interface (MainScenePanels.cpp).

#include "domain/SharedNames.h"
#include "scenes/MainScene.h"
#include "scenes/ResumeOverlay.h"
#include "scenes/RunExport.h"
#include "scenes/RewindControl.h"

#include <algorithm>
#include <cmath>

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "scenes/MainSceneDriftPanel.h"
#include "scenes/TraitCsv.h"
#include "scenes/MainSceneGraphPanel.h"
#include "scenes/ScreenShape.h"
#include "scenes/MainSceneInfoPanel.h"
#include "scenes/MainSceneTreeView.h"
#include "scenes/MainScenePanels.h"
#include "scenes/MainSceneSounds.h"
#include "scenes/LineageCsv.h"
#include "scenes/RunCsv.h"
#include "scenes/RunReporter.h"
#include "simulation/GameManager.h"
#include "simulation/MicroEnv.h"
#include "simulation/MicroPool.h"
#include "simulation/DishCamera.h"
#include "simulation/DishControls.h"
#include "simulation/PopulationRecorder.h"
#include "simulation/UIManager.h"

namespace petri {

using engine::GameObject;
using engine::Vec3;
using V = MainSceneValues;

namespace {

// The marks live apart from the bursts, in the dish's frame, all made here at once.
EventMarks* BuildEventMarks(engine::Transform& parent) {
    GameObject* root = GameObject::Create("EventMarks", &parent);
    auto* marks = root->AddComponent<EventMarks>();
    marks->lifetime = V::markLifetime;
    marks->growth = V::markGrowth;
    for (std::size_t i = 0; i < marks->colors.size(); ++i) marks->colors[i] = V::markColors[i];
    const auto mesh = engine::MeshFactory::Torus(V::markRadius, V::markThickness, 24, 4);
    for (int i = 0; i < V::markCount; ++i) {
        GameObject* mark = GameObject::Create("mark", &root->GetTransform());
        mark->AddComponent<engine::MeshRenderer>(mesh,
                                                 engine::Material::Create(V::markColors[0], true));
        mark->SetActive(false);
        marks->marks.emplace_back(mark);
    }
    return marks;
}

constexpr float kPi = 3.14159265358979f;

// Where the info and graph panels open: over the dish's centre on a portrait screen; in a
// landscape window, in a column at the right edge beside the dish, as tall as the tallest
// panel and shrunk only where the window below the top bar is lower than that.
engine::Transform& BuildPanelColumn(engine::Transform& canvas) {
    using V = MainSceneValues;
    if (!IsLandscapeScreen()) return canvas;
    const float room = kLandscapeCanvas.y - V::sidePanelTop - V::sidePanelMargin;
    const float scale = std::min(1.0f, room / V::sidePanelTallest);
    engine::UiPlace place;
    place.anchorMin = place.anchorMax = {1.0f, 1.0f};
    place.pivot = {1.0f, 1.0f};
    place.position = {-V::sidePanelMargin, -V::sidePanelTop};
    place.size = {V::sidePanelWidth, V::sidePanelTallest};
    engine::RectTransform* column = engine::UiFactory::Rect(canvas, "PanelColumn", place);
    column->SetLocalScale(Vec3(scale, scale, 1.0f));
    return *column;
}

// Creates something to look at and nothing more: no collider and no layer, which callers add where
// they need them. A colour with alpha below 1 makes the material transparent, so the colour alone
// decides how the object is drawn.
GameObject* Visual(engine::Transform& parent, const char* name,
                   std::shared_ptr<const engine::Mesh> mesh, engine::Color color,
                   const Vec3& pos = Vec3(0.0f), const Vec3& scale = Vec3(1.0f)) {
    GameObject* go = GameObject::Create(name, &parent);
    go->GetTransform().SetLocalPosition(pos);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<engine::MeshRenderer>(std::move(mesh),
                                           engine::Material::Create(color, color.a < 1.0f));
    return go;
}

// One solid, invisible box. Objects that need to recognise the boundary can go by the shared name
// or by the dish layer, so new pieces of wall should be made through this function.
GameObject* WallBox(engine::Transform& parent, const Vec3& pos, const Vec3& euler,
                    const Vec3& size) {
    GameObject* wall = GameObject::Create(std::string(SharedNames::Wall), &parent);
    wall->SetLayer(V::dishLayer);
    wall->GetTransform().SetLocalPosition(pos);
    wall->GetTransform().SetLocalEulerAngles(euler);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    // Without friction a unit slides along the wall instead of sticking to it, and the high
    // bounciness returns most of its speed on impact.
    box->SetFriction(0.0f);
    box->SetBounciness(0.9f);
    return wall;
}

// The dish's solid boundary: a ring of boxes, a floor (far from the camera) and a lid.
// None of them is a child of `ground`, because Stop clears everything under it.
void BuildWalls(engine::Transform& playGround) {
    GameObject* walls = GameObject::Create("Walls", &playGround);
    const float ringRadius = V::wallRadius + V::wallThickness * 0.5f;
    const float segment = 2.0f * kPi * ringRadius / V::wallSegments * 1.15f;
    const float depth = 2.0f * (V::wallHalfDepth + V::wallThickness);
    for (int i = 0; i < V::wallSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / V::wallSegments;
        WallBox(walls->GetTransform(), Vec3(std::cos(a), std::sin(a), 0.0f) * ringRadius,
                Vec3(0.0f, 0.0f, a * 180.0f / kPi), Vec3(V::wallThickness, segment, depth));
    }
    const float plate = 2.0f * (V::wallRadius + V::wallThickness * 2.0f);
    const float z = V::wallHalfDepth + V::wallThickness * 0.5f;
    WallBox(walls->GetTransform(), Vec3(0, 0, z), Vec3(0.0f), Vec3(plate, plate, V::wallThickness));
    WallBox(walls->GetTransform(), Vec3(0, 0, -z), Vec3(0.0f),
            Vec3(plate, plate, V::wallThickness));

    // What the player sees: an agar floor whose gel climbs the glass at its edge, and a
    // glass rim that catches the light.
    GameObject* floor =
        Visual(walls->GetTransform(), "DishFloor",
               engine::MeshFactory::Cylinder(V::wallRadius, 0.2f, 64), V::dishFloorColor,
               Vec3(0, 0, -V::wallHalfDepth - 0.1f), Vec3(1.0f));
    floor->GetTransform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    engine::Material& agar = *floor->GetComponent<engine::MeshRenderer>()->GetMaterial();
    agar.SetShader(engine::Material::Shader::Ground);
    agar.SetFloat("_Radius", V::wallRadius);
    // One glass rim at the floor outlines the dish.
    GameObject* rim = Visual(
        walls->GetTransform(), "DishRim",
        engine::MeshFactory::Torus(V::wallRadius + V::dishRimWidth * 0.5f, V::dishRimWidth * 0.5f),
        V::dishRimColor, Vec3(0.0f, 0.0f, -V::wallHalfDepth), Vec3(1.0f));
    rim->GetTransform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    rim->GetComponent<engine::MeshRenderer>()->GetMaterial()->SetShader(
        engine::Material::Shader::Glass);

    GameObject* safe = GameObject::Create(std::string(SharedNames::SafeArea), &playGround);
    safe->SetLayer(V::triggerLayer);
    auto* sphere = safe->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(
        std::hypot(V::wallRadius + V::wallThickness, V::wallHalfDepth + V::wallThickness) +
        V::safeMargin);
    sphere->SetTrigger(true);
    // Every unit is inside it all the time: the physics tests each body against it
    // directly instead of keeping a broadphase pair and a tracked contact per unit.
    sphere->SetEnclosure(true);
}

struct Targets {
    GameObject* light = nullptr;
    GameObject* heat = nullptr;
    GameObject* chemistry = nullptr;
    GameObject* clean = nullptr;
};

// The targets are siblings of `ground`, not children, so clearing the ground leaves them in place
// for the next run.
Targets BuildTargets(engine::Transform& playGround) {
    Targets t;
    // Light: child 0 is the lit zone (scaled to the light's range by the controller),
    // which is also the trigger that throws Dark units back; child 1 is the solid lamp.
    t.light = GameObject::Create("targetLight", &playGround);
    GameObject* zone = Visual(t.light->GetTransform(), SharedNames::DarkSphere.data(),
                              engine::MeshFactory::Sphere(1.0f, 24), V::lightZoneColor);
    zone->SetLayer(V::triggerLayer);
    auto* zoneTrigger = zone->AddComponent<engine::SphereCollider>();
    // Picture and trigger both have radius 1, so scaling the zone by a range gives both exactly
    // that range. Changing just one of them would make the lit area and the area that acts differ.
    zoneTrigger->SetRadius(1.0f);
    zoneTrigger->SetTrigger(true);
    GameObject* lamp = Visual(t.light->GetTransform(), SharedNames::LightSphere.data(),
                              engine::MeshFactory::Sphere(V::lightBodyRadius, 20), V::lightColor);
    lamp->SetLayer(V::toolLayer);
    lamp->AddComponent<engine::SphereCollider>()->SetRadius(V::lightBodyRadius);
    // Kinematic, so the lamp goes where code puts it and units bounce off without pushing it away.
    // Its collider is not a trigger, unlike the zone's.
    auto* lampBody = lamp->AddComponent<engine::Rigidbody>();
    lampBody->SetIsKinematic(true);
    lampBody->SetUseGravity(false);

    // Heat and chemistry get a picture but no collider, so physics reports no contact with them;
    // their effect has to be worked out from position and range.
    t.heat = GameObject::Create("targetHeat", &playGround);
    Visual(t.heat->GetTransform(), "HeatGlow", engine::MeshFactory::Sphere(1.0f, 20), V::heatColor);
    t.chemistry = GameObject::Create("targetChemistry", &playGround);
    Visual(t.chemistry->GetTransform(), "ChemistryCloud", engine::MeshFactory::Icosahedron(1.0f, 1),
           V::chemistryColor);

    t.clean = GameObject::Create("targetClean", &playGround);
    GameObject* cleanZone = Visual(t.clean->GetTransform(), SharedNames::Clean.data(),
                                   engine::MeshFactory::Sphere(V::cleanRadius, 24), V::cleanColor);
    cleanZone->SetLayer(V::triggerLayer);
    auto* cleanTrigger = cleanZone->AddComponent<engine::SphereCollider>();
    cleanTrigger->SetRadius(V::cleanRadius);
    cleanTrigger->SetTrigger(true);

    // The tools start out of the dish. The controllers still receive their transforms below, so
    // they can switch them on later.
    for (GameObject* go : {t.light, t.heat, t.chemistry, t.clean}) go->SetActive(false);
    return t;
}

}  // namespace

void BuildMainScene(engine::Scene& /*scene*/, const MainStartOptions& start) {
    engine::Engine& engine = engine::Engine::Get();
    const MainTemplates templates = RegisterMainTemplates(engine);

    // Camera and light: the dish is seen from straight above, its floor lit slightly from
    // the side. A parallel projection shows the deep dish as one round dish.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, V::cameraHeight));
    cameraObject->GetTransform().SetLocalEulerAngles(V::cameraEuler);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->projection = engine::Camera::Projection::Orthographic;
    const float aspect = static_cast<float>(std::max(engine::Device::ScreenWidth(), 1)) /
                         static_cast<float>(std::max(engine::Device::ScreenHeight(), 1));
    camera->orthographicSize = std::max(V::viewHalfWidth / aspect, V::viewMinHalfHeight);
    camera->backgroundColor = V::backgroundColor;
    camera->cullingMask = ~((1u << V::infoViewLayer) | (1u << V::graphLayer));
    // The player's zoom, pan and follow start from this whole-dish picture.
    auto* dishCamera = cameraObject->AddComponent<DishCamera>();
    DishGestureValues gestures;
    gestures.wheelStep = V::viewWheelStep;
    gestures.followZoom = V::viewFollowZoom;
    dishCamera->Configure({camera->orthographicSize, V::wallRadius + V::dishRimWidth, V::viewMaxZoom},
                          gestures);
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->GetTransform().SetLocalEulerAngles(V::sunEuler);
    auto* sun = sunObject->AddComponent<engine::Light>();
    engine::RenderSettings::SetAmbientLight(V::ambientLight);

    GameObject* playGround = GameObject::Create("PlayGround");
    GameObject* ground = GameObject::Create("ground", &playGround->GetTransform());
    GameObject* effectRoot = GameObject::Create("Effects", &playGround->GetTransform());
    EventMarks* marks = BuildEventMarks(playGround->GetTransform());
    BuildWalls(playGround->GetTransform());
    const Targets targets = BuildTargets(playGround->GetTransform());

    GameObject* controllers = GameObject::Create("Controllers");
    auto* pool = controllers->AddComponent<MicroPool>();
    (void)pool;
    auto* env = controllers->AddComponent<MicroEnv>();
    env->targetLight = &targets.light->GetTransform();
    env->targetHeat = &targets.heat->GetTransform();
    env->targetChemistry = &targets.chemistry->GetTransform();
    env->targetClean = &targets.clean->GetTransform();
    env->LightRange = V::lightRange;
    env->WaterRange = V::waterRange;
    env->ChemistryRange = V::chemistryRange;
    env->maxOxygenPoint = V::maxOxygenPoint;
    env->maxHeatPoint = V::maxHeatPoint;

    auto* gm = controllers->AddComponent<GameManager>();
    // The run controller, the spawner and the population rows read the chosen designs from
    // the shared selection when the scene starts: it holds the run's designs from here on.
    DataCenter::SelectedUnitProperty = start.run.designs;
    gm->maxUnitCount = start.run.populationCap;
    gm->mutationRate = V::sceneMutationRate;
    gm->runInputs = start.runInputs;
    gm->PlayGround = playGround;
    gm->ground = ground;
    gm->unitMain = templates.unit;
    gm->unitSpore = templates.spore;
    gm->effectAttack = templates.attackBurst;
    gm->effectDie = templates.dieBurst;
    gm->effectEngulf = templates.engulfBurst;
    gm->effectRoot = effectRoot;
    gm->eventMarks = marks;
    gm->light_sun = sun;
    gm->AmbientLight = V::ambientLight;
    gm->targetLight = &targets.light->GetTransform();
    gm->targetHeat = &targets.heat->GetTransform();
    gm->targetChemistry = &targets.chemistry->GetTransform();
    gm->targetClean = &targets.clean->GetTransform();
    gm->layer = 1u << V::dishLayer;

    AttachMainSounds(*gm, *controllers);
    if (!start.lineageCsv.empty())
        controllers->AddComponent<LineageCsv>()->path = start.lineageCsv;
    if (start.traitTable && !start.traitTable->path.empty())
        controllers->AddComponent<TraitCsv>()->table = start.traitTable;
    if (start.startRunAtOnce || start.reportRun || RunCsv::Enabled() || !start.lineageCsv.empty()) {
        auto* reporter = controllers->AddComponent<RunReporter>();
        reporter->autoStart = start.startRunAtOnce;
        reporter->printReport = start.reportRun;
    }
    auto* ui = controllers->AddComponent<UIManager>();
    controllers->AddComponent<PopulationRecorder>();
    auto* controls = controllers->AddComponent<DishControls>();
    const MainPanelPlaces places = BuildMainPanels(*gm, *env, *controls);
    engine::Transform& canvas = BuildPanelColumn(gm->canvas_main->GetTransform());
    // The graph's legend names the chosen designs in their name plates' colours.
    std::vector<GraphLegendEntry> designs;
    for (const auto& entry : start.run.designs)
        designs.push_back({DesignPlateColor(designs.size()),
                           entry.second.name.value_or(entry.first), ""});
    for (std::size_t i = 0; i < kDesignSlots; ++i) gm->identityColors.push_back(DesignPlateColor(i));
    for (engine::Text* label : BuildGraphPanel(*controls, canvas, designs))
        gm->LanguageText.emplace_back(label);
    for (engine::Text* label : BuildDriftPanel(*controls, canvas, designs))
        gm->LanguageText.emplace_back(label);
    BuildInfoPanel(engine, *gm, *ui, canvas, dishCamera);
    for (engine::Text* label : BuildLineageTree(places, *controls, canvas, ui->lineageView.Get()))
        gm->LanguageText.emplace_back(label);
    if (start.session) {
        if (controls->graphPanel)
            BuildRewindRow(controls->graphPanel->GetTransform(), *controllers, start.session);
        BuildRunExport(*places.panel, places.toolRow, *controllers, start.session);
        BuildResumeOverlay(canvas, *controllers, start.session);
    }
}

}  // namespace petri
