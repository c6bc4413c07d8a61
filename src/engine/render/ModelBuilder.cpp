/*
 * Builds a model as a tree of objects: the constructor makes the root, AddPart hangs a drawn child
 * under the root or an earlier part, and Motion records how one part moves in a state of the
 * root's animator. Parents and animated parts are looked up by name through Part, so a part has to
 * be added before another call names it. The builder keeps plain pointers and deletes none of the
 * objects it makes.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"

namespace petri::engine {

ModelBuilder::ModelBuilder(const std::string& name, Transform* parent)
    : root(GameObject::Create(name, parent)) {}

GameObject* ModelBuilder::AddPart(const std::string& name, std::shared_ptr<const Mesh> mesh,
                                  const Color& color, const Vec3& localPosition,
                                  const Vec3& localEulerDegrees, const Vec3& localScale,
                                  const std::string& parentPart) {
    return AddPart(name, std::move(mesh), Material::Create(color, color.a < 1.0f), localPosition,
                   localEulerDegrees, localScale, parentPart);
}

GameObject* ModelBuilder::AddPart(const std::string& name, std::shared_ptr<const Mesh> mesh,
                                  std::shared_ptr<Material> material, const Vec3& localPosition,
                                  const Vec3& localEulerDegrees, const Vec3& localScale,
                                  const std::string& parentPart) {
    // An empty parentPart yields the root here, so null means a name that matches no part added so
    // far.
    GameObject* parent = Part(parentPart);
    if (!parent) {
        Log::Debug("ModelBuilder: no part \"" + parentPart + "\"; \"" + name +
                   "\" goes under the root");
        parent = root;
    }
    GameObject* part = GameObject::Create(name, &parent->GetTransform());
    Transform& t = part->GetTransform();
    t.SetLocalPosition(localPosition);
    t.SetLocalEulerAngles(localEulerDegrees);
    t.SetLocalScale(localScale);
    // Copies the layer the root has at this moment, since the culling mask tests the layer of the
    // object that holds the renderer.
    part->SetLayer(root->GetLayer());
    part->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    parts.push_back(part);
    return part;
}

GameObject* ModelBuilder::Part(const std::string& name) const {
    if (name.empty()) return root;
    // Names are not checked for duplicates: the first part added under a name is the one found.
    for (GameObject* p : parts)
        if (p->GetName() == name) return p;
    return nullptr;
}

Animator& ModelBuilder::GetAnimator() {
    if (!animator) animator = root->AddComponent<Animator>();
    return *animator;
}

PartMotion* ModelBuilder::Motion(const std::string& state, const std::string& part,
                                 PartMotion::Kind kind, const Vec3& axis, float amplitude,
                                 float cycles, float phase, float stateLength) {
    // An empty part name animates the root itself.
    GameObject* target = Part(part);
    if (!target) {
        Log::Debug("ModelBuilder: no part \"" + part + "\" to animate");
        return nullptr;
    }
    Animator& a = GetAnimator();
    AnimationState* s = a.FindState(state);
    // stateLength counts only when the state is made here: after a first call with 2.0, a second
    // call for the same state with 1.0 leaves it at 2.0.
    if (!s) s = &a.AddState(state, stateLength);
    PartMotion m;
    m.part = Handle<Transform>(&target->GetTransform());
    m.kind = kind;
    m.axis = axis;
    m.amplitude = amplitude;
    m.cycles = cycles;
    m.phase = phase;
    s->motions.push_back(m);
    // Points at the copy stored in the state, so changes made through it reach the animation.
    return &s->motions.back();
}

}  // namespace petri::engine
