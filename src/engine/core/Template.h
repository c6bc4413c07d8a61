#pragma once
// Object templates: builder functions registered by name, instantiated into the scene.

#include <functional>
#include <string>

namespace petri::engine {

class GameObject;
class Transform;

/// A named recipe for an object hierarchy. The builder creates the objects (under the
/// parent it is given) and returns the root. Templates live as long as the Engine, so
/// shared state may keep pointers to them across scene changes.
class Template {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Template(std::string name, Builder builder)
        : name(std::move(name)), builder(std::move(builder)) {}

    const std::string& GetName() const { return name; }
    /// Builds the hierarchy without the Instantiate bookkeeping; use Instantiate instead.
    GameObject* BuildRaw(Transform* parent) const { return builder(parent); }
    void SetBuilder(Builder b) { builder = std::move(b); }

private:
    std::string name;
    Builder builder;
};

}  // namespace petri::engine
