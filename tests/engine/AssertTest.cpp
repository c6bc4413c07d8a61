// Programmer mistakes stop the program with a message naming the mistake. The checks are
// on in Debug and sanitizer builds; elsewhere these tests are skipped.

#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace petri::engine;

namespace {

class Probe : public Component {
public:
    int value = 3;
};

// A mistake is a plain function pointer, so the lambdas below cannot capture and each makes the
// engine it needs itself. The message is matched as a pattern against what the dying process
// prints.
struct Mistake {
    const char* name;
    void (*make)();
    const char* message;
};

const Mistake kMistakes[] = {
    {"DeadHandle",
     [] {
         Engine engine;
         GameObject* go = GameObject::Create("gone");
         Handle<Probe> probe(go->AddComponent<Probe>());
         Destroy(go);
         // Once this step is over the object must be gone, which leaves the handle with nothing to
         // point at.
         engine.Step(1.0f / 60);
         (void)probe->value;
     },
     "dereferenced an empty handle"},
    {"EmptyHandle",
     [] {
         Handle<GameObject> none;
         (void)(*none).GetName();
     },
     "dereferenced an empty handle"},
    {"ComponentBeforeAttach",
     [] {
         Engine engine;
         // A component made on the stack never passes through AddComponent, so it has no game
         // object to ask for a transform.
         Probe loose;
         (void)loose.GetTransform();
     },
     "used before it was attached"},
    {"SecondTransform",
     [] {
         Engine engine;
         // Create has already given the object its Transform, so this adds a second.
         GameObject::Create("twice")->AddComponent<Transform>();
     },
     "exactly one Transform"},
};

void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

class AssertTest : public ::testing::TestWithParam<Mistake> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // A skip in SetUp also keeps the test body from running, so no mistake is made where
        // nothing would stop it.
        if (!PETRI_ASSERTS_ACTIVE) GTEST_SKIP() << "checks are compiled out of this build";
        // This style runs the test program afresh for the dying child, so threads in the parent
        // cannot upset it.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_P(AssertTest, StopsWithItsMessage) {
    EXPECT_DEATH(GetParam().make(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Mistakes, AssertTest, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) {
                             return std::string(info.param.name);
                         });

// Stands outside the fixture, so it also runs in builds without the checks.
TEST(AssertQuietTest, CorrectUseStaysQuiet) {
    Engine engine;
    GameObject* go = GameObject::Create("kept");
    Handle<Probe> probe(go->AddComponent<Probe>());
    EXPECT_EQ(probe->value, 3);
    EXPECT_EQ(&(*probe).GetGameObject(), go);
    EXPECT_EQ(&engine.CurrentScene(), &Engine::Get().CurrentScene());
}

}  // namespace
