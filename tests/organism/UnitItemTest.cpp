// The model view: tinting by the glass rule, the animation switches, turning, and the body
// models every unit type offers.

#include "DishFixture.h"
#include "engine/render/MeshFactory.h"

namespace petri::testing {
namespace {

// Tinting is tested on small models built by hand, where the alpha of each part is known.
// Animation, turning and size are tested on copies of the real models kept in
// DataCenter::unitModelInGame. A UnitItem works through its modelList, so a part missing from that
// list would not be tinted or measured.
class UnitItemTest : public DishFixture {
protected:
    // A model with one part per alpha, each with its own material.
    UnitItem* ModelWithAlphas(const std::vector<float>& alphas) {
        // Parts are added to modelList in the order of the alphas, so PartColor(item, i) reads the
        // part made from alphas[i].
        GameObject* root = GameObject::Create("model", &ground->GetTransform());
        auto* item = root->AddComponent<UnitItem>();
        for (float a : alphas) {
            GameObject* part = GameObject::Create("part", &root->GetTransform());
            part->AddComponent<engine::MeshRenderer>(
                engine::MeshFactory::Sphere(),
                engine::Material::Create(engine::Color(0.1f, 0.2f, 0.3f, a)));
            item->modelList.emplace_back(part);
        }
        return item;
    }
    static engine::Color PartColor(UnitItem* item, std::size_t i) {
        return item->modelList[i]->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetColor();
    }
};

// The limit is strict: 0.51 is tinted and 0.5 is not. Alpha is overwritten too, so the 0.51 part
// ends at 1.0. A tint with alpha 0.5 or less would turn a part into glass that the next tint
// skips.
TEST_F(UnitItemTest, TintsOnlyPartsAboveHalfAlphaWithAllFourChannels) {
    UnitItem* item = ModelWithAlphas({1.0f, 0.51f, 0.5f, 0.2f});
    const engine::Color tint(0.9f, 0.4f, 0.1f, 1.0f);
    item->SetUnitColor(tint);
    EXPECT_EQ(PartColor(item, 0), tint);
    EXPECT_EQ(PartColor(item, 1), tint);
    EXPECT_EQ(PartColor(item, 2), engine::Color(0.1f, 0.2f, 0.3f, 0.5f)) << "exactly 0.5 keeps";
    EXPECT_EQ(PartColor(item, 3), engine::Color(0.1f, 0.2f, 0.3f, 0.2f));
}

TEST_F(UnitItemTest, TintingOneModelLeavesAModelSharingItsMaterialAlone) {
    UnitItem* a = ModelWithAlphas({1.0f});
    UnitItem* b = ModelWithAlphas({1.0f});
    auto shared = a->modelList[0]->GetComponent<engine::MeshRenderer>()->Materials()[0];
    // Both renderers now hold the same material object. Tinting a must therefore give it a
    // material of its own, or every unit sharing the material would change colour.
    b->modelList[0]->GetComponent<engine::MeshRenderer>()->SetMaterial(shared);
    a->SetUnitColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(PartColor(b, 0), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST_F(UnitItemTest, AnimationCallsDoNothingUnlessTheModelIsAnimated) {
    GameObject* go =
        Instantiate(*DataCenter::unitModelInGame[UnitType::Cell][0], &ground->GetTransform());
    auto* item = go->GetComponent<UnitItem>();
    engine::Animator* anim = item->animator.Get();
    ASSERT_NE(anim, nullptr);
    // With animated off, the speed and enable calls below must leave the animator at speed 1 and
    // enabled.
    item->animated = false;
    item->SetAnimtionSpeed(0.25f);
    item->SetAnimationActive(false);
    EXPECT_EQ(anim->speed, 1.0f);
    EXPECT_TRUE(anim->IsEnabled());
    item->animated = true;
    // This one call switches off both the turning and the animator. The speed can still be set
    // while the animator is disabled.
    item->SetBehaivor(false, false);
    EXPECT_FALSE(item->rotate);
    EXPECT_FALSE(anim->IsEnabled());
    item->SetAnimtionSpeed(0.25f);
    EXPECT_EQ(anim->speed, 0.25f);
}

TEST_F(UnitItemTest, TurnsAboutItsUpAxisByItsRateEachPhysicsStep) {
    GameObject* go =
        Instantiate(*DataCenter::unitModelInGame[UnitType::Virus][1], &ground->GetTransform());
    auto* item = go->GetComponent<UnitItem>();
    item->rotateSpeed = 90;
    Run(60);  // one second: 50 physics steps of 0.02 s
    const Vec3 x = go->GetTransform().LocalRotation() * Vec3(1, 0, 0);
    // Turning the x axis about y by an angle gives (cos, 0, -sin), hence the negated z. One step
    // is 90 * 0.02 = 1.8 degrees, so a tolerance of 0.5 also catches a single missing or extra
    // step.
    EXPECT_NEAR(glm::degrees(std::atan2(-x.z, x.x)), 90.0f, 0.5f);
    EXPECT_NEAR(x.y, 0.0f, 1e-4f);
    item->SetRotate(false);
    const engine::Quat q = go->GetTransform().LocalRotation();
    Run(30);
    // Exact equality is intended: with rotation off, the stored rotation must not be written with
    // even a slightly different value.
    EXPECT_EQ(go->GetTransform().LocalRotation(), q);
}

// One unit type; a case of this file's own so test output can print it by name.
struct TypeCase {
    UnitType type;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << EnumName(c.type); }

class BodyModelTest : public DishFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(BodyModelTest, EachTypeOffersThreeAnimatedModelsWithTintedAndGlassParts) {
    const UnitType type = GetParam().type;
    const auto& list = DataCenter::unitModelInGame[type];
    ASSERT_GE(list.size(), 3u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        GameObject* go = Instantiate(*list[i], &ground->GetTransform());
        auto* item = go->GetComponent<UnitItem>();
        ASSERT_NE(item, nullptr) << list[i]->GetName();
        // The index stored in the model must equal its place in the list, so the order of the list
        // matters.
        EXPECT_EQ(item->modelIndex, static_cast<int>(i));
        EXPECT_TRUE(item->animated);
        ASSERT_NE(item->animator.Get(), nullptr);
        EXPECT_TRUE(item->animator->HasState("Swim"));
        // Materials are counted, not parts, and split at the same 0.5 alpha that decides tinting.
        // A model with no opaque material could not show its unit's colour.
        int opaque = 0, glass = 0;
        for (const auto& part : item->modelList)
            for (const auto& m : part->GetComponent<engine::MeshRenderer>()->Materials())
                (m->GetColor().a > 0.5f ? opaque : glass) += 1;
        EXPECT_GT(opaque, 0) << list[i]->GetName();
        EXPECT_GT(glass, 0) << list[i]->GetName();
        // Fits roughly the unit's collider (a sphere of diameter 1 before the unit's scale).
        for (const auto& part : item->modelList) {
            const auto* r = part->GetComponent<engine::MeshRenderer>();
            const Vec3 c = part->GetTransform().Position();
            // The farthest point is estimated as the distance of the part's centre plus its scaled
            // bounding radius. Dividing the scale's length by the root of 3 gives s for a uniform
            // scale (s, s, s) and an average for an uneven one. The distance is taken from the
            // world origin, so the model's root must sit there.
            const float reach =
                glm::length(c) + r->GetMesh()->BoundingRadius() *
                                     glm::length(part->GetTransform().LossyScale()) /
                                     std::sqrt(3.0f);
            // The collider's radius is 0.5, so parts may stick out by up to 0.3.
            EXPECT_LT(reach, 0.8f) << list[i]->GetName() << "/" << part->GetName();
        }
        engine::Destroy(go);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, BodyModelTest,
                         ::testing::Values(TypeCase{UnitType::Bacteria}, TypeCase{UnitType::Fungus},
                                           TypeCase{UnitType::Virus}, TypeCase{UnitType::Cell}),
                         [](const auto& info) { return EnumName(info.param.type); });

TEST_F(UnitItemTest, SignalColoursAreDistinctAndTheVirusTintIsApartFromThem) {
    const auto colours = BodyModels::SignalColors();
    ASSERT_EQ(colours.size(), 7u);
    // The distance is measured in red, green and blue only. Alpha is left out, so two colours
    // differing just in transparency count as equal.
    auto distance = [](const engine::Color& a, const engine::Color& b) {
        return glm::length(Vec3(a.r - b.r, a.g - b.g, a.b - b.b));
    };
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The list must follow the order of the enumeration, so that a signal's number is also its
        // index.
        EXPECT_EQ(static_cast<int>(colours[i].signal), static_cast<int>(i));
        EXPECT_GT(colours[i].color.a, 0.5f) << "signal colours must tint";
        EXPECT_GT(distance(colours[i].color, BodyModels::kVirusColor), 0.25f);
        // Starting at i + 1 compares each pair once, 21 pairs for seven colours, and never a
        // colour with itself.
        for (std::size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_GT(distance(colours[i].color, colours[j].color), 0.15f) << i << " vs " << j;
    }
    EXPECT_GT(BodyModels::kVirusColor.a, 0.5f) << "a tinted unit must stay tintable";
}

}  // namespace
}  // namespace petri::testing
