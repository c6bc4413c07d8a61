// Enclosing volumes: a trigger sphere that holds every body is tested by the world itself,
// and must tell exactly what the same sphere as an ordinary trigger tells.

#include <algorithm>

#include "PhysicsTestSupport.h"

namespace petri::engine::test {
namespace {

// The crowd starts 3.5 to 6.5 from the centre, so this radius lets some bodies begin inside and
// others outside.
constexpr float kVolumeRadius = 5.0f;

// What happens to the crowd while it runs; each scenario is played once with the volume
// as an ordinary trigger and once as an enclosure.
enum class Twist { None, DestroySome, ShrinkAndGrow, DisableAndEnable, MoveVolume, IgnoreLayer };

// The name becomes the last part of the test's name, so googletest needs it unique and made of
// letters, digits or underscores.
struct Scenario {
    const char* name;
    Twist twist;
};
// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Scenario; without it a failure would show the raw bytes of the struct.
void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

class EnclosureTest : public PhysicsTest, public ::testing::WithParamInterface<Scenario> {
protected:
    // A crowd of balls, boxes and capsules around the volume's rim, some inside, some
    // outside, moving every way; returns the journal of everything they were told.
    std::vector<std::string> Play(bool enclose, Twist twist) {
        // Both plays of a test run in one fixture, and the recorders hold the address of this
        // vector, so it is emptied rather than replaced.
        journal.clear();
        // Reseeded here because the first play uses up random numbers; the second must draw the
        // same positions, radii and velocities in the same order.
        Random::Seed(99);
        GameObject* volume = Ball("Volume", Vec3(0.0f), kVolumeRadius, false);
        auto* sphere = volume->GetComponent<SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetEnclosure(enclose);
        std::vector<GameObject*> crowd;
        for (int i = 0; i < 36; ++i) {
            // The small offset gives a direction even to a sample of exactly zero.
            const Vec3 dir = SafeNormalize(Random::InsideUnitSphere() + Vec3(0.01f));
            const Vec3 at = dir * Random::Range(3.5f, 6.5f);
            const std::string name = "U" + std::to_string(i);
            GameObject* go = nullptr;
            // Of every six bodies four are balls, one is a box and one a capsule: 24, 6 and 6 in
            // all. Box adds no Rigidbody, and Body() below dereferences one, so it is added here.
            if (i % 6 == 4) {
                go = Box(name, at, Vec3(0.6f, 0.9f, 0.4f));
                go->AddComponent<Rigidbody>();
            } else if (i % 6 == 5) {
                go = GameObject::Create(name);
                go->GetTransform().SetLocalPosition(at);
                go->AddComponent<CapsuleCollider>();
                go->AddComponent<Rigidbody>();
                // No helper builds capsules, so the recorder is wired by hand; without the journal
                // pointer this body's events would be lost to the comparison.
                Recorder* r = go->AddComponent<Recorder>();
                r->journal = &journal;
                r->tag = name;
            } else {
                go = Ball(name, at, Random::Range(0.2f, 0.6f));
            }
            // Layers 0, 1 and 2 get twelve bodies each; the IgnoreLayer twist acts on the twelve
            // of layer 1.
            go->SetLayer(i % 3);
            Body(go).SetVelocity(Random::InsideUnitSphere() * 4.0f);
            crowd.push_back(go);
        }
        // A kinematic body and a static ball: one can enter, the other never pairs.
        GameObject* sweeper = Ball("Sweeper", Vec3(-8.0f, 0.0f, 0.0f), 0.5f);
        Body(sweeper).SetIsKinematic(true);
        GameObject* stone = Ball("Stone", Vec3(0.0f, 4.8f, 0.0f), 0.5f, false);
        // One physics step a round, so both plays see the same steps whatever the frame
        // clock's phase.
        for (int f = 0; f < 150; ++f) {
            // Driven by position, from x = -8 to 9.88. Around an unmoved volume it first overlaps
            // the rim in round 21 (-5.48, reach 5 + 0.5) and has left it by round 113 (5.56).
            sweeper->GetTransform().SetLocalPosition(Vec3(-8.0f + 0.12f * f, 0.0f, 0.0f));
            if (f == 40) Apply(twist, crowd, volume, true);
            if (f == 90) Apply(twist, crowd, volume, false);
            // A step marker follows the events of its round, and quiet rounds add none. An enter
            // told one step late thus differs as "step 12" against "step 13", even when the events
            // themselves match.
            const std::size_t before = journal.size();
            Steps(1);
            // Events must also come in the same step.
            if (journal.size() != before) journal.push_back("step " + std::to_string(f));
        }
        // The second play reuses the same world and names, so nothing of the first may remain.
        // Apply has already removed null entries from the crowd, and the extra step runs before
        // the journal is copied out.
        for (GameObject* go : {volume, sweeper, stone}) engine::Destroy(go);
        for (GameObject* go : crowd) engine::Destroy(go);
        Steps(1);
        return journal;
    }

    // Called twice a play: `first` starts the twist at round 40, and the second call at round 90
    // undoes it or, for DestroySome and MoveVolume, changes the scene again.
    void Apply(Twist twist, std::vector<GameObject*>& crowd, GameObject* volume, bool first) {
        switch (twist) {
            case Twist::None:
                break;
            case Twist::DestroySome:
                // The first call destroys indices 0, 5, ... 35, eight bodies, and the compaction
                // below leaves 28. The second starts at 1 in the shortened list and destroys six
                // more.
                for (std::size_t i = first ? 0 : 1; i < crowd.size(); i += 5)
                    if (crowd[i]) {
                        engine::Destroy(crowd[i]);
                        crowd[i] = nullptr;
                    }
                break;
            case Twist::ShrinkAndGrow:
                // No entry is nulled here, so indices hold still between the calls and the nine
                // bodies scaled to zero are the nine that grow back.
                for (std::size_t i = 0; i < crowd.size(); i += 4)
                    if (crowd[i]) crowd[i]->GetTransform().SetLocalScale(Vec3(first ? 0.0f : 1.0f));
                break;
            case Twist::DisableAndEnable:
                for (std::size_t i = 1; i < crowd.size(); i += 4)
                    if (crowd[i]) crowd[i]->GetComponent<Collider>()->SetEnabled(!first);
                break;
            case Twist::MoveVolume:
                // The volume jumps between steps, so bodies can cross the rim without moving
                // themselves.
                volume->GetTransform().SetLocalPosition(first ? Vec3(2.5f, 0.0f, 0.0f)
                                                              : Vec3(-1.0f, 1.0f, 0.0f));
                break;
            case Twist::IgnoreLayer:
                // The second call lifts the rule again, so the next play in this world does not
                // start with layer 1 ignored.
                Physics::IgnoreLayerCollision(volume->GetLayer(), 1, first);
                break;
        }
        // Destroyed bodies must leave the list, since Play destroys whatever remains in it at the
        // end.
        crowd.erase(std::remove(crowd.begin(), crowd.end(), nullptr), crowd.end());
    }
};

TEST_P(EnclosureTest, TellsExactlyWhatAnOrdinaryTriggerTells) {
    const std::vector<std::string> asTrigger = Play(false, GetParam().twist);
    // The scenario must actually exercise the rim: bodies come and go.
    const auto count = [&](const char* kind) {
        // Counts only what the volume was told, such as "Volume:enter:U7"; lines that open with
        // another body's tag do not match the prefix.
        return std::count_if(asTrigger.begin(), asTrigger.end(), [&](const std::string& s) {
            return s.rfind("Volume:", 0) == 0 && s.find(kind) != std::string::npos;
        });
    };
    // Two nearly empty journals would agree and prove nothing, so a scenario with too few
    // crossings stops here, before the second play.
    ASSERT_GT(count(":enter:"), 10);
    ASSERT_GT(count(":exit:"), 3);
    const std::vector<std::string> asEnclosure = Play(true, GetParam().twist);
    // Where they part, so a failure says which event went astray.
    std::size_t same = 0;
    // The size checks come first, so neither journal is read past its end when one is a prefix of
    // the other.
    while (same < asTrigger.size() && same < asEnclosure.size() &&
           asTrigger[same] == asEnclosure[same])
        ++same;
    EXPECT_EQ(same, asTrigger.size())
        << "first difference at " << same << ": trigger says "
        << (same < asTrigger.size() ? asTrigger[same] : "nothing") << ", enclosure says "
        << (same < asEnclosure.size() ? asEnclosure[same] : "nothing");
    // Catches extra events at the end: if the trigger wrote 80 entries and the enclosure the same
    // 80 plus two, `same` is 80 and the check above passes.
    EXPECT_EQ(asEnclosure.size(), asTrigger.size());
}

INSTANTIATE_TEST_SUITE_P(Twists, EnclosureTest,
                         ::testing::Values(Scenario{"Plain", Twist::None},
                                           Scenario{"Destroyed", Twist::DestroySome},
                                           Scenario{"Shrunk", Twist::ShrinkAndGrow},
                                           Scenario{"Disabled", Twist::DisableAndEnable},
                                           Scenario{"Moved", Twist::MoveVolume},
                                           Scenario{"LayerIgnored", Twist::IgnoreLayer}),
                         [](const auto& info) { return std::string(info.param.name); });

class EnclosureCostTest : public PhysicsTest {};

TEST_F(EnclosureCostTest, KeepsNoPairsForTheBodiesInsideAndIsStillFoundByQueries) {
    GameObject* volume = Ball("Volume", Vec3(0.0f), 20.0f, false);
    volume->GetComponent<SphereCollider>()->SetTrigger(true);
    volume->GetComponent<SphereCollider>()->SetEnclosure(true);
    // Two rows of 25, at y = 0 and y = 3. Neighbours stand 1 apart with radius 0.4, so they do not
    // touch, and the farthest reaches about 12.8 from the centre, well within 20.
    for (int i = 0; i < 50; ++i)
        Ball("U" + std::to_string(i), Vec3(-12.0f + (i % 25), (i / 25) * 3.0f, 0.0f), 0.4f);
    Frames(3);
    EXPECT_EQ(Rec(volume).enters.size(), 50u);
    // As the bodies keep clear of each other, any pair counted here would have to involve the
    // volume.
    EXPECT_EQ(World().BroadphasePairCount(), 0u);
    EXPECT_EQ(World().TouchingPairCount(), 0u);
    // The probe reaches y = 19.4 to 19.6, inside the rim but far above the bodies, so the volume
    // is the only possible answer.
    EXPECT_THAT(Names(Physics::OverlapSphere(Vec3(0.0f, 19.5f, 0.0f), 0.1f)),
                ::testing::ElementsAre("Volume"));
}

TEST_F(EnclosureCostTest, AVolumeBeyondTheSlotsIsAnOrdinaryTrigger) {
    std::vector<GameObject*> volumes;
    // One more than the eight the world tests itself; if that limit changes, this count and the
    // expected pair count must follow.
    for (int i = 0; i < 9; ++i) {
        GameObject* v = Ball("V" + std::to_string(i), Vec3(0.0f), 3.0f, false);
        v->GetComponent<SphereCollider>()->SetTrigger(true);
        v->GetComponent<SphereCollider>()->SetEnclosure(true);
        volumes.push_back(v);
    }
    Ball("Body", Vec3(0.0f), 0.5f);
    Frames(3);
    for (GameObject* v : volumes) EXPECT_THAT(Rec(v).enters, ::testing::ElementsAre("Body"));
    // Eight are tested by the world; the ninth pairs with the body in the broadphase.
    EXPECT_EQ(World().BroadphasePairCount(), 1u);
}

// Queries see an enclosing volume exactly as they see the same sphere as an ordinary
// trigger, although it is not in the broadphase.
TEST_F(EnclosureCostTest, QueriesFindItAsTheyFindAnOrdinaryTrigger) {
    struct Ray {
        Vec3 origin, direction;
        float length;
        std::uint32_t mask;
        bool triggers;
    };
    // The volume spans x = -5 to 7 on its axis. The short ray ends at x = -11, the one that skips
    // triggers meets Inner at 16.5, and the last meets Outer at 7.5 before the volume.
    const Ray rays[] = {
        {Vec3(-20, 0, 0), Vec3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers, true},
        {Vec3(-20, 0.5f, 0), Vec3(1, 0, 0), 9.0f, Physics::kAllLayers, true},  // short
        {Vec3(-20, 0, 0), Vec3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers, false},
        {Vec3(-20, 0, 0), Vec3(1, 0, 0), Physics::kInfinity, 1u << 2, true},  // its layer
        {Vec3(-20, 0, 0), Vec3(1, 0, 0), Physics::kInfinity, 1u << 0, true},
        {Vec3(0, 0, 0), Vec3(0, 1, 0), Physics::kInfinity, Physics::kAllLayers, true},    // inside
        {Vec3(-20, 9, 0), Vec3(1, 0, 0), Physics::kInfinity, Physics::kAllLayers, true},  // misses
        {Vec3(20, 3, 0), Vec3(-1, 0, 0), Physics::kInfinity, Physics::kAllLayers, true},
    };
    const auto play = [&](bool enclose) {
        std::vector<std::string> seen;
        GameObject* volume = Ball("Volume", Vec3(1.0f, 0.0f, 0.0f), 6.0f, false);
        volume->SetLayer(2);
        auto* sphere = volume->GetComponent<SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetEnclosure(enclose);
        GameObject* inner = Ball("Inner", Vec3(-3.0f, 0.0f, 0.0f), 0.5f);
        GameObject* outer = Ball("Outer", Vec3(12.0f, 3.0f, 0.0f), 0.5f);
        Frames(2);
        for (const Ray& r : rays) {
            const auto hit = Physics::Raycast(r.origin, r.direction, r.length, r.mask, r.triggers);
            // Distance and normal are rounded to thousandths, so tiny floating-point differences
            // between the two ways of testing do not count.
            seen.push_back(hit ? hit->gameObject->GetName() + " " +
                                     std::to_string(std::lround(hit->distance * 1000)) + " " +
                                     std::to_string(std::lround(hit->normal.x * 1000))
                               : "none");
        }
        // The second and third points bracket the rim at x = 7: a probe of 0.5 reaches 6.9 from
        // 7.4, but only 7.1 from 7.6.
        for (const Vec3& at : {Vec3(0.0f), Vec3(7.4f, 0, 0), Vec3(7.6f, 0, 0), Vec3(12, 3, 0)})
            for (const std::uint32_t mask : {Physics::kAllLayers, 1u << 2, 1u << 0}) {
                std::string names;
                // Names are joined in the order returned, so a different order fails too; an empty
                // result still takes its place in the list.
                for (Collider* c : Physics::OverlapSphere(at, 0.5f, mask))
                    names += c->GetGameObject().GetName() + ",";
                seen.push_back(names);
            }
        // Left alive, these objects would show up in the queries of the second play.
        for (GameObject* go : {volume, inner, outer}) engine::Destroy(go);
        Frames(1);
        return seen;
    };
    const std::vector<std::string> asTrigger = play(false);
    // Ties the reference to a value worked out by hand, from x = -20 to the surface at -5, since
    // two plays that both found nothing would also agree.
    EXPECT_EQ(asTrigger[0].rfind("Volume 15000", 0), 0u) << asTrigger[0];
    EXPECT_EQ(play(true), asTrigger);
}

}  // namespace
}  // namespace petri::engine::test
