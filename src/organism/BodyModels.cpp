// Body models built from generated meshes: three per unit type, each readable as its kind
// at a glance, with tinted opaque parts, glass-like parts that keep their colour, and a
// looping swim.

#include "organism/BodyModels.h"

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Beat.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "organism/UnitItem.h"

namespace petri {

using engine::Color;
using engine::MeshFactory;
using engine::ModelBuilder;
using engine::Vec3;
using Kind = engine::PartMotion::Kind;

namespace {

// Every motion in this file goes under this one name, and within a model all motions pass the same
// last number (1.2 throughout BuildCoccus, for example); a motion added to a model should follow
// both habits.
constexpr const char* kSwim = "Swim";

// Glass-like parts: alpha at most 0.5, so tinting leaves them alone.
constexpr Color kMembrane{0.80f, 0.92f, 1.00f, 0.28f};
constexpr Color kSlime{0.95f, 0.95f, 0.82f, 0.22f};
constexpr Color kVacuole{0.92f, 0.97f, 1.00f, 0.45f};
constexpr Color kGroove{0.20f, 0.24f, 0.30f, 0.45f};
constexpr Color kEyespot{0.95f, 0.20f, 0.12f, 0.50f};
// Alpha 1 puts every part in this colour above the 0.5 glass limit, so it takes the unit's signal
// colour.
constexpr Color kBody = BodyModels::kBodyColor;

// Coarse meshes keep a dish of two thousand units light to draw.
auto Ball() { return MeshFactory::Sphere(0.5f, 14, 9); }
auto Rod(float radius, float height) { return MeshFactory::Capsule(radius, height, 12, 4); }
auto Stick(float radius, float height) { return MeshFactory::Cylinder(radius, height, 8); }
// Beating parts, from their base along +Y; the renderer bends them with the model's clock.
auto Flagellum(float radius, float length) { return MeshFactory::Whip(radius, length, 6, 6, 0.4f); }
auto Cilium(float length) { return MeshFactory::Whip(0.012f, length, 4, 3, 0.6f); }

// A flagellum's wave: sideways reach per unit of its length at the tip.
constexpr float kFlagellumReach = 0.28f;
// A cilium's half swing (radians) and how far each one along a row beats behind the one
// before (turns), so a wave runs down the rows.
constexpr float kCiliumSwing = 0.5f;
// With four cilia in a row the lags come out as 0, 0.15, 0.30 and 0.45 turns.
constexpr float kCiliumLag = 0.15f;

// Writes the beat settings into each of the part's materials. The part must already have a
// MeshRenderer, because the pointer is used without a test. A non-zero amount does a second job:
// BuildModel reads it back later and leaves the ripple off such parts, so this has to run inside
// the build function.
void Beating(engine::GameObject* part, float amount, float offset = 0.0f) {
    for (const auto& m : part->GetComponent<engine::MeshRenderer>()->Materials()) {
        m->SetFloat(engine::Beat::kAmount, amount);
        m->SetFloat(engine::Beat::kOffset, offset);
    }
}

// ---- bacteria ----

void BuildRod(ModelBuilder& b) {
    // Capsules, sticks and whips stand along Y. A turn of +90 about Z lays them along X and sends
    // their +Y end toward -X, which is why the flagellum below trails from the back. The envelope
    // shares the body's position and turn, so it stays an even shell around it, 0.05 wider in
    // radius.
    b.AddPart("body", Rod(0.19f, 0.72f), kBody, Vec3(0.04f, 0, 0), Vec3(0, 0, 90));
    b.AddPart("envelope", Rod(0.24f, 0.84f), kMembrane, Vec3(0.04f, 0, 0), Vec3(0, 0, 90));
    // One flagellum from the back end, beating a wave toward its tip.
    Beating(b.AddPart("flagellum", Flagellum(0.022f, 0.46f), kBody, Vec3(-0.30f, 0, 0),
                      Vec3(0, 0, 90)),
            kFlagellumReach);
    b.Motion(kSwim, "body", Kind::Pulse, Vec3(1, 1, 1), 0.03f, 1.0f, 0.0f, 0.6f);
}

void BuildCoccus(ModelBuilder& b) {
    // Ball has radius 0.5, so a part's scale is its diameter. These centres lie at most about 0.30
    // apart, less than the 0.36 diameter, so the four balls merge into a cluster. The farthest
    // centre is about 0.18 out, so the cluster reaches 0.18 + 0.18 = 0.36 and stays inside the
    // capsule's 0.42.
    const Vec3 spots[4] = {{-0.15f, 0.10f, 0.0f},
                           {0.15f, 0.10f, 0.02f},
                           {0.0f, -0.15f, 0.05f},
                           {0.02f, 0.02f, -0.17f}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "coccus" + std::to_string(i);
        b.AddPart(name, Ball(), kBody, spots[i], Vec3(0.0f), Vec3(0.36f));
        // The offset steps through 0, 0.25, 0.5 and 0.75, so the four balls do not swell together.
        b.Motion(kSwim, name, Kind::Pulse, Vec3(1, 1, 1), 0.08f, 1.0f,
                 0.25f * static_cast<float>(i), 1.2f);
    }
    b.AddPart("capsule", Ball(), kSlime, Vec3(0.0f), Vec3(0.0f), Vec3(0.84f));
    b.Motion(kSwim, "capsule", Kind::Pulse, Vec3(1, 1, 1), 0.04f, 1.0f, 0.5f, 1.2f);
}

void BuildSpiral(ModelBuilder& b) {
    // The segments ride on an axial filament; turning it makes the corkscrew swim.
    b.AddPart("axis", Stick(0.03f, 0.92f), kMembrane, Vec3(0.0f), Vec3(0, 0, 90));
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i);
        // Positions are in the axis's own space, where Y runs along the stick. Each segment turns
        // 1.15 radians (about 66 degrees) further and moves 0.16 along, so six of them cover 5.75
        // radians, a little under one full turn, from -0.40 to 0.40 on a stick that ends at ±0.46.
        const float angle = t * 1.15f;
        const Vec3 p(0.13f * std::cos(angle), -0.40f + 0.16f * t, 0.13f * std::sin(angle));
        b.AddPart("turn" + std::to_string(i), Ball(), kBody, p, Vec3(0.0f), Vec3(0.19f), "axis");
    }
    b.Motion(kSwim, "axis", Kind::Rotate, Vec3(0, 1, 0), 0.0f, 1.0f, 0.0f, 0.8f);
}

// ---- fungi ----

void BuildBud(ModelBuilder& b) {
    b.AddPart("mother", Ball(), kBody, Vec3(-0.07f, 0, 0), Vec3(0.0f), Vec3(0.62f, 0.56f, 0.56f));
    b.AddPart("wall", Ball(), kMembrane, Vec3(-0.07f, 0, 0), Vec3(0.0f), Vec3(0.72f, 0.66f, 0.66f));
    // The bud has to overlap the mother to look attached. Their centres are about 0.40 apart,
    // while the mother reaches about 0.31 in that direction and the bud 0.15, which leaves an
    // overlap of roughly 0.05. Moving or shrinking either one can open a gap.
    b.AddPart("bud", Ball(), kBody, Vec3(0.31f, 0.13f, 0), Vec3(0.0f), Vec3(0.30f));
    b.AddPart("scar", Ball(), kVacuole, Vec3(-0.22f, -0.16f, -0.2f), Vec3(0.0f), Vec3(0.12f));
    b.Motion(kSwim, "bud", Kind::Pulse, Vec3(1, 1, 1), 0.12f, 1.0f, 0.0f, 1.5f);
    b.Motion(kSwim, "bud", Kind::Bob, Vec3(1, 0.4f, 0), 0.02f, 1.0f, 0.0f, 1.5f);
    b.Motion(kSwim, "mother", Kind::Pulse, Vec3(1, 1, 1), 0.03f, 1.0f, 0.5f, 1.5f);
}

void BuildHypha(ModelBuilder& b) {
    // The two segments are turned 95 and 82 degrees instead of 90, so the thread has a slight
    // kink. The sway amounts below grow from 6 to 8 to 10 with staggered offsets, so the pieces do
    // not swing as one stiff bar.
    b.AddPart("seg0", Rod(0.085f, 0.42f), kBody, Vec3(-0.26f, -0.02f, 0), Vec3(0, 0, 95));
    b.AddPart("seg1", Rod(0.085f, 0.42f), kBody, Vec3(0.10f, 0.03f, 0), Vec3(0, 0, 82));
    b.AddPart("branch", Rod(0.07f, 0.34f), kBody, Vec3(-0.05f, 0.19f, 0.02f), Vec3(0, 0, 28));
    b.AddPart("septum", MeshFactory::Torus(0.09f, 0.025f, 16, 6), kMembrane, Vec3(-0.08f, 0.0f, 0),
              Vec3(0, 0, 90));
    b.AddPart("tip", Ball(), kVacuole, Vec3(0.33f, 0.06f, 0), Vec3(0.0f), Vec3(0.15f));
    b.AddPart("branchTip", Ball(), kVacuole, Vec3(-0.13f, 0.35f, 0.02f), Vec3(0.0f), Vec3(0.12f));
    b.Motion(kSwim, "seg0", Kind::Sway, Vec3(0, 0, 1), 6.0f, 1.0f, 0.0f, 1.6f);
    b.Motion(kSwim, "seg1", Kind::Sway, Vec3(0, 0, 1), 8.0f, 1.0f, 0.3f, 1.6f);
    b.Motion(kSwim, "branch", Kind::Sway, Vec3(0, 0, 1), 10.0f, 1.0f, 0.6f, 1.6f);
    b.Motion(kSwim, "tip", Kind::Pulse, Vec3(1, 1, 1), 0.15f, 1.0f, 0.0f, 1.6f);
}

void BuildSporangium(ModelBuilder& b) {
    // The head rides on the stalk, so the whole fruiting body nods as one.
    b.AddPart("stalk", Stick(0.05f, 0.52f), kBody, Vec3(0, -0.14f, 0));
    // The position is relative to the stalk's centre, not to the model. The stalk's top is at 0.26
    // there, and a head of radius 0.20 centred at 0.40 starts at 0.20, so the two overlap. In the
    // model the head's centre is at 0.40 - 0.14 = 0.26.
    b.AddPart("head", Ball(), kBody, Vec3(0, 0.40f, 0), Vec3(0.0f), Vec3(0.40f), "stalk");
    b.AddPart("columella", Ball(), kMembrane, Vec3(0, 0.40f, 0), Vec3(0.0f), Vec3(0.52f), "stalk");
    // Placed in the model's space without the stalk as parent, so the foot stays still while the
    // stalk sways. It spans -0.47 to -0.37 in height and covers the stalk's lower end at -0.40.
    b.AddPart("rhizoid", Ball(), kBody, Vec3(0, -0.42f, 0), Vec3(0.0f), Vec3(0.30f, 0.10f, 0.30f));
    b.Motion(kSwim, "stalk", Kind::Sway, Vec3(0, 0, 1), 9.0f, 1.0f, 0.0f, 1.8f);
    b.Motion(kSwim, "columella", Kind::Pulse, Vec3(1, 1, 1), 0.07f, 2.0f, 0.0f, 1.8f);
}

// ---- viruses ----

void BuildCapsid(ModelBuilder& b) {
    b.AddPart("capsid", MeshFactory::Icosahedron(0.5f, 1), kBody, Vec3(0.0f), Vec3(0.0f),
              Vec3(0.6f));
    // The spikes are children of the capsid, so its scale of 0.6 applies to them too: a distance
    // of 0.6 becomes 0.36 in the model and a diameter of 0.18 becomes 0.108. Their outer ends
    // reach 0.36 + 0.054 = 0.414, still inside the envelope's radius of 0.44.
    const Vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        b.AddPart("spike" + std::to_string(i), Ball(), kBody, dirs[i] * 0.6f, Vec3(0.0f),
                  Vec3(0.18f), "capsid");
    b.AddPart("envelope", Ball(), kSlime, Vec3(0.0f), Vec3(0.0f), Vec3(0.88f));
    b.Motion(kSwim, "capsid", Kind::Rotate, Vec3(0, 1, 0), 0.0f, 1.0f, 0.0f, 4.0f);
    b.Motion(kSwim, "envelope", Kind::Pulse, Vec3(1, 1, 1), 0.05f, 2.0f, 0.0f, 4.0f);
}

void BuildPhage(ModelBuilder& b) {
    b.AddPart("head", MeshFactory::Icosahedron(0.5f, 0), kBody, Vec3(0, 0.25f, 0), Vec3(0.0f),
              Vec3(0.38f));
    b.AddPart("tail", Stick(0.045f, 0.34f), kBody, Vec3(0, -0.12f, 0));
    b.AddPart("sheath", Stick(0.075f, 0.28f), kMembrane, Vec3(0, -0.11f, 0));
    const float legX[4] = {0.12f, -0.12f, 0.0f, 0.0f};
    const float legZ[4] = {0.0f, 0.0f, 0.12f, -0.12f};
    // Each tilt's sign belongs to the leg's side: it leans the upper end toward the tail and the
    // foot outward. For leg 0 the upper end comes to x = 0.12 - 0.12 * sin(40°), about 0.04, at
    // the tail's edge, and the foot to about 0.20. Reorder the three arrays together only.
    const Vec3 legTilt[4] = {{0, 0, 40}, {0, 0, -40}, {-40, 0, 0}, {40, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "leg" + std::to_string(i);
        b.AddPart(name, Stick(0.018f, 0.24f), kBody, Vec3(legX[i], -0.36f, legZ[i]), legTilt[i]);
        b.Motion(kSwim, name, Kind::Sway, Vec3(0, 1, 0), 18.0f, 1.0f, 0.25f * static_cast<float>(i),
                 0.9f);
    }
    b.Motion(kSwim, "head", Kind::Bob, Vec3(0, 1, 0), 0.025f, 1.0f, 0.0f, 0.9f);
}

void BuildFilament(ModelBuilder& b) {
    for (int i = 0; i < 5; ++i) {
        // The centres follow a sine curve and the turn follows its slope: 0.06 * 1.3 / 0.2 = 0.39
        // at the steepest point, about 21 degrees, hence the 22 times the matching cosine. The
        // segments are 0.25 long but only 0.2 apart in x, so they overlap. Changing the height,
        // the frequency or the spacing means working out the 22 again.
        const float t = static_cast<float>(i);
        const std::string name = "segment" + std::to_string(i);
        b.AddPart(name, Rod(0.065f, 0.25f), kBody,
                  Vec3(-0.42f + 0.2f * t, 0.06f * std::sin(t * 1.3f), 0),
                  Vec3(0, 0, 90.0f + 22.0f * std::cos(t * 1.3f)));
        b.Motion(kSwim, name, Kind::Sway, Vec3(0, 0, 1), 12.0f, 1.0f, 0.2f * t, 1.0f);
    }
    b.AddPart("hook", MeshFactory::Torus(0.08f, 0.028f, 16, 6), kBody, Vec3(0.47f, 0.08f, 0),
              Vec3(90, 0, 0));
    b.AddPart("envelope", Rod(0.12f, 1.06f), kSlime, Vec3(0.0f), Vec3(0, 0, 90));
}

// ---- cells ----

void BuildAmoeba(ModelBuilder& b) {
    b.AddPart("body", Ball(), kBody, Vec3(0.0f), Vec3(0.0f), Vec3(0.70f, 0.58f, 0.62f));
    const Vec3 pods[3] = {{0.33f, 0.12f, 0.0f}, {-0.20f, -0.29f, 0.04f}, {-0.24f, 0.25f, -0.04f}};
    const float podTurn[3] = {15.0f, -60.0f, 50.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "pseudopod" + std::to_string(i);
        b.AddPart(name, Ball(), kBody, pods[i], Vec3(0, 0, podTurn[i]), Vec3(0.34f, 0.22f, 0.22f));
        // The pulse is strongest along X, the pseudopod's long side, so it stretches more than it
        // thickens.
        b.Motion(kSwim, name, Kind::Pulse, Vec3(1, 0.5f, 0.5f), 0.25f, 1.0f,
                 0.33f * static_cast<float>(i), 2.0f);
    }
    b.AddPart("ectoplasm", Ball(), kMembrane, Vec3(0.0f), Vec3(0.0f), Vec3(0.86f, 0.74f, 0.78f));
    // The z of -0.31 equals the body's half depth, so the vacuole shows at the surface instead of
    // vanishing inside the opaque body.
    b.AddPart("vacuole", Ball(), kVacuole, Vec3(0.10f, 0.10f, -0.31f), Vec3(0.0f), Vec3(0.16f));
    b.Motion(kSwim, "body", Kind::Pulse, Vec3(1, 0.6f, 1), 0.05f, 1.0f, 0.0f, 2.0f);
    b.Motion(kSwim, "vacuole", Kind::Pulse, Vec3(1, 1, 1), 0.3f, 2.0f, 0.0f, 2.0f);
}

void BuildCiliate(ModelBuilder& b) {
    b.AddPart("body", Ball(), kBody, Vec3(0.0f), Vec3(0.0f), Vec3(0.88f, 0.44f, 0.44f));
    b.AddPart("pellicle", Ball(), kMembrane, Vec3(0.0f), Vec3(0.0f), Vec3(0.96f, 0.52f, 0.52f));
    b.AddPart("groove", Ball(), kGroove, Vec3(0.08f, -0.10f, -0.17f), Vec3(0, 0, -20),
              Vec3(0.24f, 0.10f, 0.10f));
    // Two rows of cilia rooted in the body's surface, beating one after another along
    // each row. The lower row is turned over, so both rows' power strokes push the same
    // way.
    for (int i = 0; i < 8; ++i) {
        // Indices 0 to 3 are the top row and 4 to 7 the lower one; both rows reuse the same x
        // positions and lags.
        const float t = static_cast<float>(i % 4);
        const bool top = i < 4;
        const float x = -0.27f + 0.18f * t;
        // Height of the body's ellipse (half axes 0.44 and 0.22) at x, less 0.01 so that the root
        // is sunk into the surface. At x = -0.27 that gives 0.174 - 0.01 = 0.164, at x = -0.09 it
        // gives 0.205. The half axes repeat the body's scale of 0.88 by 0.44 and must change with
        // it; x must stay within ±0.44 or the square root has no real value.
        const float root = 0.22f * std::sqrt(1.0f - (x / 0.44f) * (x / 0.44f)) - 0.01f;
        Beating(b.AddPart("cilium" + std::to_string(i), Cilium(0.15f), kBody,
                          Vec3(x, top ? root : -root, 0),
                          top ? Vec3(0, 0, 12) : Vec3(180, 0, -12)),
                -kCiliumSwing, kCiliumLag * t);
    }
    b.Motion(kSwim, "body", Kind::Sway, Vec3(1, 0, 0), 4.0f, 1.0f, 0.0f, 0.5f);
}

void BuildFlagellate(ModelBuilder& b) {
    // Lies along X like the rod bacterium, but the flagellum below is turned by -90 instead of
    // +90, which points it toward +X, ahead of the body.
    b.AddPart("body", Rod(0.16f, 0.66f), kBody, Vec3(-0.06f, 0, 0), Vec3(0, 0, 90));
    b.AddPart("pellicle", Rod(0.20f, 0.76f), kMembrane, Vec3(-0.06f, 0, 0), Vec3(0, 0, 90));
    // The eyespot sits exactly on the glass limit, so it stays red whatever the signal.
    b.AddPart("eyespot", Ball(), kEyespot, Vec3(0.20f, 0.05f, -0.17f), Vec3(0.0f), Vec3(0.08f));
    // One long flagellum from the front end, beating a wave toward its tip.
    Beating(b.AddPart("flagellum", Flagellum(0.016f, 0.44f), kBody, Vec3(0.26f, 0, 0),
                      Vec3(0, 0, -90)),
            kFlagellumReach);
    b.Motion(kSwim, "body", Kind::Sway, Vec3(0, 1, 0), 5.0f, 1.0f, 0.0f, 0.7f);
}

// A template name with the function that adds the model's parts and motions. The names are string
// literals, so copies of this struct can be kept for as long as the program runs.
struct ModelDef {
    const char* name;
    void (*build)(ModelBuilder&);
};

struct TypeModels {
    UnitType type;
    std::vector<ModelDef> models;
};

// Built on the first call and shared by Register and ModelNames, so their orders agree. A model's
// place in its list becomes its modelIndex, so inserting or reordering entries renumbers the
// models after them. Keep one entry per unit type: ByType assigns by type, and a second entry
// would replace the first one's list.
const std::vector<TypeModels>& Catalogue() {
    static const std::vector<TypeModels> catalogue = {
        {UnitType::Bacteria,
         {{"BodyModel_Bacteria_Rod", BuildRod},
          {"BodyModel_Bacteria_Coccus", BuildCoccus},
          {"BodyModel_Bacteria_Spiral", BuildSpiral}}},
        {UnitType::Fungus,
         {{"BodyModel_Fungus_Bud", BuildBud},
          {"BodyModel_Fungus_Hypha", BuildHypha},
          {"BodyModel_Fungus_Sporangium", BuildSporangium}}},
        {UnitType::Virus,
         {{"BodyModel_Virus_Capsid", BuildCapsid},
          {"BodyModel_Virus_Phage", BuildPhage},
          {"BodyModel_Virus_Filament", BuildFilament}}},
        {UnitType::Cell,
         {{"BodyModel_Cell_Amoeba", BuildAmoeba},
          {"BodyModel_Cell_Ciliate", BuildCiliate},
          {"BodyModel_Cell_Flagellate", BuildFlagellate}}},
    };
    return catalogue;
}

// Builds one instance under the given parent. The build function must run first, since the part
// list, the materials and the beat amounts read below come from it; Finish comes last and supplies
// the returned object.
engine::GameObject* BuildModel(const ModelDef& def, int index, engine::Transform* parent) {
    ModelBuilder b(def.name, parent);
    def.build(b);
    engine::GameObject* root = b.Root();
    auto* item = root->AddComponent<UnitItem>();
    for (engine::GameObject* part : b.Parts()) item->modelList.emplace_back(part);
    item->modelIndex = index;
    item->rotateSpeed = BodyModels::kRotateSpeed;
    item->animated = true;
    item->animator = &b.GetAnimator();
    // Soft, rim-lit parts whose surfaces ripple with the model's clock; a beating part
    // bends instead (a ripple as deep as its own width would break its outline).
    for (engine::GameObject* part : b.Parts())
        if (auto* r = part->GetComponent<engine::MeshRenderer>())
            for (const auto& m : r->Materials()) {
                m->SetShader(engine::Material::Shader::Soft);
                // A material without a beat amount reads as 0 and gets the ripple. The cilia's
                // negative amount differs from 0, so they count as beating as well.
                if (m->GetFloat(engine::Beat::kAmount, 0.0f) == 0.0f)
                    m->SetFloat("_Wobble", BodyModels::kWobble);
            }
    auto* lod = root->AddComponent<engine::LodGroup>();
    lod->standIn = MeshFactory::ImpostorCard();
    lod->standInBelow = BodyModels::kStandInBelowPixels;
    return b.Finish();
}

}  // namespace

std::vector<UnitModelPrefabs> BodyModels::Register(engine::Engine& engine) {
    std::vector<UnitModelPrefabs> out;
    for (const TypeModels& type : Catalogue()) {
        UnitModelPrefabs prefabs;
        prefabs.unitType = type.type;
        for (std::size_t i = 0; i < type.models.size(); ++i) {
            // The builder callback captures the definition and index by value, because it can be
            // called after this loop has ended, when references to these locals would be dangling.
            const ModelDef def = type.models[i];
            const int index = static_cast<int>(i);
            prefabs.unitPrefabsList.push_back(
                engine.RegisterTemplate(def.name, [def, index](engine::Transform* parent) {
                    return BuildModel(def, index, parent);
                }));
        }
        out.push_back(std::move(prefabs));
    }
    return out;
}

std::map<UnitType, std::vector<const engine::Template*>> BodyModels::ByType(
    engine::Engine& engine) {
    std::map<UnitType, std::vector<const engine::Template*>> out;
    // Register's result is a temporary owned by this loop, so each list can be moved out instead
    // of copied.
    for (UnitModelPrefabs& p : Register(engine)) out[p.unitType] = std::move(p.unitPrefabsList);
    return out;
}

// Reads the catalogue alone, so it needs no engine and registers nothing. A type without an entry
// gives an empty list.
std::vector<std::string> BodyModels::ModelNames(UnitType type) {
    std::vector<std::string> names;
    for (const TypeModels& t : Catalogue())
        if (t.type == type)
            for (const ModelDef& m : t.models) names.emplace_back(m.name);
    return names;
}

// Alpha is 1 in every entry, as in the body colour these replace.
std::vector<SignalColorStruct> BodyModels::SignalColors() {
    return {
        {UnitSignal::Alpha, Color(0.90f, 0.62f, 0.00f, 1.0f)},    // orange
        {UnitSignal::Beta, Color(0.34f, 0.71f, 0.91f, 1.0f)},     // sky blue
        {UnitSignal::Gamma, Color(0.00f, 0.62f, 0.45f, 1.0f)},    // bluish green
        {UnitSignal::Delta, Color(0.94f, 0.89f, 0.26f, 1.0f)},    // yellow
        {UnitSignal::Epsilon, Color(0.00f, 0.45f, 0.70f, 1.0f)},  // blue
        {UnitSignal::Zeta, Color(0.84f, 0.37f, 0.00f, 1.0f)},     // vermilion
        {UnitSignal::Eta, Color(0.80f, 0.47f, 0.65f, 1.0f)},      // reddish purple
    };
}

}  // namespace petri
