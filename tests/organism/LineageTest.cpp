// Lineage records made by the dish's own births: a split, spores that fuse, a virus's
// offspring released by its host, and mating; and what the book lets go afterwards.

#include <algorithm>

#include "DishFixture.h"
#include "engine/physics/Collision.h"

namespace petri::testing {
namespace {

class LineageTest : public DishFixture {
protected:
    /// A unit placed in the dish as the run places its first units, with a line of its own.
    MicroBehaviour* Place(const UnitProperty& up, const Vec3& pos) {
        MicroBehaviour* mb = SpawnLive(up, pos);
        mb->lineageId = gm->lineage.Place(mb->unitProperty, 0.0f);
        return mb;
    }
    /// A mature unit with energy enough that its birth draw always passes.
    static void Ready(MicroBehaviour* mb) {
        mb->unitProperty.maturity = true;
        mb->unitProperty.energy = DataCenter::maxEnergy;
        Body(mb)->SetVelocity(Vec3(0.0f));
    }
    std::vector<MicroBehaviour*> ChildrenOf(LineageId parent) {
        std::vector<MicroBehaviour*> out;
        for (MicroBehaviour* mb : Units())
            if (const LineageNode* n = gm->lineage.Find(mb->lineageId); n && n->parent == parent)
                out.push_back(mb);
        return out;
    }
    const LineageNode& Node(const MicroBehaviour* mb) {
        const LineageNode* n = gm->lineage.Find(mb->lineageId);
        EXPECT_NE(n, nullptr);
        static const LineageNode none;
        return n ? *n : none;
    }
};

TEST_F(LineageTest, ASplitsChildrenDescendFromItAndKeepItsLineAfterItIsGone) {
    UnitProperty up = TestDesign("100");
    up.maturityAge = 100.0f;
    MicroBehaviour* parent = Place(up, Vec3(0.0f));
    const LineageId root = parent->lineageId;
    Ready(parent);
    parent->ReprodeceSelf();
    Run(40);  // the parent shrinks away and is destroyed
    const auto children = ChildrenOf(root);
    ASSERT_EQ(children.size(), 2u);
    for (MicroBehaviour* child : children) {
        const LineageNode& n = Node(child);
        EXPECT_EQ(n.generation, 1);
        EXPECT_EQ(n.otherParent, 0u);
        EXPECT_EQ(n.designName, "design100");
        // The record at birth is the mutated offspring record, not the parent's.
        EXPECT_EQ(n.atBirth.size, child->unitProperty.size);
        EXPECT_EQ(n.atBirth.maxSpeed, child->unitProperty.maxSpeed);
        EXPECT_EQ(n.atBirth.healthPoint, n.atBirth.initialHealthPoint);
        EXPECT_FALSE(n.atBirth.maturity);
    }
    const LineageNode* r = gm->lineage.Find(root);
    ASSERT_NE(r, nullptr) << "a dead parent with living children is kept";
    EXPECT_FALSE(r->Alive());
    EXPECT_EQ(r->offspring, 2);
    EXPECT_EQ(r->descendants, 2);

    for (MicroBehaviour* child : children) child->Die();
    Run(40);
    EXPECT_EQ(gm->lineage.Size(), 0u) << "a line with nothing living is let go";
}

TEST_F(LineageTest, ASporeBornUnitRecordsTheUnitsThatReleasedBothSpores) {
    UnitProperty a = TestDesign("5");
    a.splitType = Reproduction::Meiosis;
    a.maturityAge = 100.0f;
    UnitProperty b = TestDesign("6");
    b.splitType = Reproduction::Meiosis;
    b.maturityAge = 100.0f;
    MicroBehaviour* ma = Place(a, Vec3(-4, 0, 0));
    MicroBehaviour* mbB = Place(b, Vec3(4, 0, 0));
    const LineageId la = ma->lineageId;
    const LineageId lb = mbB->lineageId;
    Ready(ma);
    Ready(mbB);
    ma->ReleaseSpore();
    mbB->ReleaseSpore();
    // Both releasing units die before their spores meet; the spores keep their lines.
    ma->Die();
    mbB->Die();
    Run(40);
    ASSERT_NE(gm->lineage.Find(la), nullptr);
    ASSERT_NE(gm->lineage.Find(lb), nullptr);

    UnitSpore* fromA = nullptr;
    UnitSpore* fromB = nullptr;
    for (UnitSpore* s : Spores()) {
        if (s->lineageId == la && s->unitProperty.sex) fromA = s;
        if (s->lineageId == lb && !s->unitProperty.sex) fromB = s;
    }
    ASSERT_NE(fromA, nullptr);
    ASSERT_NE(fromB, nullptr);
    engine::Collision c;
    c.gameObject = &fromB->GetGameObject();
    fromA->OnCollisionEnter(c);
    const auto units = Units();
    ASSERT_EQ(units.size(), 1u);
    const LineageNode& n = Node(units[0]);
    EXPECT_EQ(std::minmax(n.parent, n.otherParent), std::minmax(la, lb));
    EXPECT_EQ(n.generation, 1);

    // Every spore gone, the fused unit's parents stay as its ancestry.
    for (UnitSpore* s : Spores()) s->Die();
    Run(40);
    EXPECT_NE(gm->lineage.Find(la), nullptr);
    EXPECT_NE(gm->lineage.Find(lb), nullptr);
    EXPECT_EQ(gm->lineage.Size(), 3u);
}

TEST_F(LineageTest, AVirussOffspringDescendFromTheVirusNotFromTheHost) {
    UnitProperty v = TestDesign("77");
    v.name = "phage";
    v.type = UnitType::Virus;
    v.attackType = Interaction::DNADamage;
    v.huntType = UnitSignal::Gamma;
    v.splitType = Reproduction::ViralReplication;
    v.maturityAge = 100.0f;
    UnitProperty h = TestDesign("2");
    h.smellType = UnitSignal::Gamma;
    h.maturityAge = 100.0f;
    MicroBehaviour* virus = Place(v, Vec3(-2, 0, 0));
    MicroBehaviour* host = Place(h, Vec3(2, 0, 0));
    const LineageId lv = virus->lineageId;
    const LineageId lh = host->lineageId;
    virus->HandleTouchEvent(host);
    ASSERT_TRUE(host->unitProperty.isHost);
    Run(70);  // the virus has slipped in and is gone
    ASSERT_NE(gm->lineage.Find(lv), nullptr) << "the host carries the virus's line";
    EXPECT_FALSE(gm->lineage.Find(lv)->Alive());

    host->Die();
    Run(40);
    const auto offspring = ChildrenOf(lv);
    ASSERT_GE(offspring.size(), 2u);
    for (MicroBehaviour* mb : offspring) {
        EXPECT_EQ(mb->unitProperty.id, std::optional<std::string>("77"));
        EXPECT_EQ(Node(mb).generation, 1);
        EXPECT_EQ(Node(mb).otherParent, 0u);
        EXPECT_EQ(Node(mb).designName, "phage");
    }
    EXPECT_TRUE(ChildrenOf(lh).empty());
    EXPECT_EQ(gm->lineage.Find(lh), nullptr) << "the host left no descendants of its own";
}

TEST_F(LineageTest, MatingRecordsBothPartnersAndTheOlderGeneration) {
    UnitProperty up = TestDesign("4");
    up.splitType = Reproduction::Recombination;
    up.maturityAge = 100.0f;
    MicroBehaviour* a = Place(up, Vec3(-1, 0, 0));
    MicroBehaviour* b = Place(up, Vec3(1, 0, 0));
    // b is itself a child: the offspring is one generation below it.
    const LineageId grand = b->lineageId;
    b->lineageId = gm->lineage.Birth({grand, 0}, b->unitProperty, 0.0f);
    gm->lineage.Death(grand, 0.0f);
    for (MicroBehaviour* mb : {a, b}) {
        Ready(mb);
        mb->unitProperty.age = 30.0f;
    }
    const LineageId la = a->lineageId;
    const LineageId lb = b->lineageId;
    a->HandleTouchEvent(b);
    Run(40);
    const auto units = Units();
    ASSERT_EQ(units.size(), 1u);
    const LineageNode& n = Node(units[0]);
    EXPECT_EQ(n.parent, la);
    EXPECT_EQ(n.otherParent, lb);
    EXPECT_EQ(n.generation, 2);
    EXPECT_EQ(gm->lineage.Find(grand)->descendants, 2);  // b and the offspring
}

}  // namespace
}  // namespace petri::testing
