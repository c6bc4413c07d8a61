/*
 * Builds small scenes in a running engine and turns physics callbacks into text that tests can
 * compare. Objects made by Ball and Box carry a Recorder that points at the fixture's one journal,
 * so events of different objects line up in the order they were told. A test makes its objects,
 * advances the engine with Frames or Steps, then reads the journal or a single object's Recorder
 * through Rec.
 */
#pragma once
// Shared fixture and recording component for the physics suites.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/StandardSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace petri::engine::test {

/// Writes every physics hook it receives into a shared journal ("tag:kind:other").
class Recorder : public Component {
public:
    // May stay null: the recorder then fills only its own lists.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    std::vector<Collision> contacts;
    // Names are copied rather than pointers, so the lists stay readable after the other object is
    // destroyed.
    std::vector<std::string> enters;
    std::vector<std::string> exits;
    std::function<void(const Collision&)> onContact;
    std::function<void(Collider&)> onEnter;

    void OnCollisionEnter(const Collision& c) override {
        contacts.push_back(c);
        Note("contact", c.gameObject->GetName());
        // Runs after the event is recorded, so a callback already finds it in the lists and the
        // journal.
        if (onContact) onContact(c);
    }
    void OnTriggerEnter(Collider& other) override {
        enters.push_back(other.GetGameObject().GetName());
        Note("enter", other.GetGameObject().GetName());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        exits.push_back(other.GetGameObject().GetName());
        Note("exit", other.GetGameObject().GetName());
    }

private:
    void Note(const char* kind, const std::string& other) {
        if (journal) journal->push_back(tag + ":" + kind + ":" + other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::Seed(1234);
        // Without gravity bodies move only by what a test gives them and by contacts.
        Physics::SetGravity(Vec3(0.0f));
    }

    void Frames(int n) { engine.Run(n, 1.0f / 60); }
    /// Runs frames until `steps` more physics steps have run.
    void Steps(int steps) {
        // The target is relative to the steps already run. A frame need not run exactly one step,
        // so the loop watches the counter, and it ends only if the world keeps stepping.
        const std::uint64_t target = World().StepCount() + static_cast<std::uint64_t>(steps);
        while (World().StepCount() < target) engine.Step(1.0f / 60);
    }
    PhysicsWorld& World() { return PhysicsWorld::Get(); }

    /// A sphere of `radius` at `position`; dynamic unless `withBody` is false.
    GameObject* Ball(const std::string& name, const Vec3& position, float radius = 0.5f,
                     bool withBody = true, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->GetTransform().SetLocalPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (withBody) go->AddComponent<Rigidbody>();
        Recorder* r = go->AddComponent<Recorder>();
        r->journal = &journal;
        r->tag = name;
        return go;
    }
    // Unlike Ball, this adds no Rigidbody; a caller that wants a moving box adds its own.
    GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size,
                    bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetLocalPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        Recorder* r = go->AddComponent<Recorder>();
        r->journal = &journal;
        r->tag = name;
        return go;
    }
    // Dereferences without a check, as does Body, so the object must have the component.
    static Recorder& Rec(GameObject* go) { return *go->GetComponent<Recorder>(); }
    static Rigidbody& Body(GameObject* go) { return *go->GetComponent<Rigidbody>(); }
    // Keeps order and duplicates, so tests can check the order of query results.
    static std::vector<std::string> Names(const std::vector<Collider*>& hits) {
        std::vector<std::string> out;
        for (Collider* c : hits) out.push_back(c->GetGameObject().GetName());
        return out;
    }

    StandardEngine engine;
    std::vector<std::string> journal;
};

}  // namespace petri::engine::test
