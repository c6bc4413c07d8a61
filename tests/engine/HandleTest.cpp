// Handles keep their object's address: they must still read null for a slot that went to
// a newer object, and the newer object's handle must read that newer object.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace petri::engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Tag : public Component {
public:
    explicit Tag(int value) : value(value) {}
    int value;
};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(1);
    }
    Engine engine;
};

TEST_F(HandleTest, ASlotTakenOverByANewerObjectReadsOnlyThroughTheNewerHandle) {
    GameObject* old = GameObject::Create("old");
    Tag* oldTag = old->AddComponent<Tag>(1);
    const std::uint32_t objectSlot = old->Slot();
    const std::uint32_t tagSlot = oldTag->Slot();
    Handle<GameObject> oldObject(old);
    Handle<Tag> oldTagHandle(oldTag);
    const Handle<Tag> copied = oldTagHandle;
    Destroy(old);
    engine.Step(kFrame);

    // Freed slots are handed out again (to objects, transforms or components alike):
    // make objects until both old slots are in use.
    Object* inObjectSlot = nullptr;
    Object* inTagSlot = nullptr;
    for (int i = 0; i < 64 && !(inObjectSlot && inTagSlot); ++i) {
        GameObject* go = GameObject::Create("new" + std::to_string(i));
        Tag* tag = go->AddComponent<Tag>(100 + i);
        for (Object* o : {static_cast<Object*>(go), static_cast<Object*>(&go->GetTransform()),
                          static_cast<Object*>(tag)}) {
            if (o->Slot() == objectSlot) inObjectSlot = o;
            if (o->Slot() == tagSlot) inTagSlot = o;
        }
    }
    ASSERT_TRUE(inObjectSlot && inTagSlot) << "the freed slots were not reused";

    EXPECT_EQ(oldObject.Get(), nullptr);
    EXPECT_EQ(oldTagHandle.Get(), nullptr);
    EXPECT_EQ(copied.Get(), nullptr);
    EXPECT_FALSE(oldTagHandle);
    EXPECT_FALSE(oldObject);
    // The newer objects read through their own handles, at their own addresses.
    EXPECT_EQ(Handle<Object>(inObjectSlot).Get(), inObjectSlot);
    EXPECT_EQ(Handle<Object>(inTagSlot).Get(), inTagSlot);
}

TEST_F(HandleTest, AHandleThroughABaseTypeReadsTheSameObject) {
    GameObject* go = GameObject::Create("holder");
    Tag* tag = go->AddComponent<Tag>(7);
    const Handle<Component> asComponent(tag);
    const Handle<Tag> asTag(tag);
    EXPECT_EQ(asComponent.Get(), static_cast<Component*>(tag));
    EXPECT_EQ(static_cast<Tag*>(asComponent.Get())->value, 7);
    Destroy(tag);
    engine.Step(kFrame);
    EXPECT_EQ(asComponent.Get(), nullptr);
    EXPECT_EQ(asTag.Get(), nullptr);
    EXPECT_NE(Handle<GameObject>(go).Get(), nullptr) << "only the component was destroyed";
}

// Objects come from pools that hand a freed block out again first, so a newer object of
// the same kind usually sits at the very address an old handle still keeps.
TEST_F(HandleTest, AnAddressTakenOverByANewerObjectReadsNullThroughTheOldHandle) {
    GameObject* holder = GameObject::Create("holder");
    Tag* old = holder->AddComponent<Tag>(1);
    const Handle<Tag> oldHandle(old);
    const void* oldAddress = old;
    Destroy(old);
    engine.Step(kFrame);
    Tag* newer = holder->AddComponent<Tag>(2);
    ASSERT_EQ(static_cast<const void*>(newer), oldAddress) << "the freed block was not reused";
    EXPECT_EQ(oldHandle.Get(), nullptr);
    EXPECT_FALSE(oldHandle);
    EXPECT_EQ(Handle<Tag>(newer).Get(), newer);
    EXPECT_EQ(Handle<Tag>(newer)->value, 2);
}

// A component of the game may name something of its own Slot() or Generation() (a
// design's place in a run, a unit's generation); its handles still follow the object.
class Numbered : public Component {
public:
    int Slot() const { return 3; }
    int Generation() const { return 7; }
};

TEST_F(HandleTest, AComponentWithItsOwnSlotAndGenerationIsStillFoundAndLost) {
    // Other objects first, so the component's own slot is not one its methods give.
    for (int i = 0; i < 12; ++i) GameObject::Create("filler");
    GameObject* go = GameObject::Create("numbered");
    Numbered* numbered = go->AddComponent<Numbered>();
    Handle<Numbered> handle(numbered);
    for (int i = 0; i < 3; ++i) {
        // Objects come and go around it: nothing of theirs may pass for it.
        Destroy(GameObject::Create("passing"));
        engine.Step(kFrame);
    }
    EXPECT_EQ(handle.Get(), numbered);
    Destroy(go);
    engine.Step(kFrame);
    EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
