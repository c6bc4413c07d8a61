#pragma once
// Short, light marks in the dish where something happens between units: an attack, a
// poison dose, an infection, an engulfing, a birth, a death. They only show what the
// simulation did: they draw no random number, play no sound, and come from a fixed pool
// of objects made with the scene, so a busy dish costs no allocation per event (when
// every mark is in use, the oldest is taken again).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class GameObject;
class Material;
}  // namespace petri::engine

namespace petri {

enum class MarkKind : std::uint8_t { Attack, Poison, Infect, Engulf, Birth, Death, Count };

class EventMarks : public engine::Component {
public:
    /// The pool, made by the scene builder: switched-off objects with a mesh renderer each,
    /// children of this component's object (whose frame is the dish's).
    std::vector<engine::Handle<engine::GameObject>> marks;
    /// Colour of each kind of mark, in MarkKind order (scene values).
    std::array<engine::Color, static_cast<std::size_t>(MarkKind::Count)> colors{};
    /// Seconds a mark shows, and how much it grows over that time.
    float lifetime = 0.45f;
    float growth = 0.8f;

    /// Shows a mark of `kind` at `position` (in the dish's frame) for something of
    /// `size` (the unit's scale).
    void Show(MarkKind kind, const engine::Vec3& position, float size);
    void Update() override;

    /// Marks showing now.
    std::size_t Showing() const;
    /// The kind of the mark in pool slot `i` (the last shown there).
    MarkKind KindAt(std::size_t i) const { return slots[i].kind; }

private:
    struct MarkSlot {
        float age = -1.0f;  // below zero: not showing
        float size = 1.0f;
        MarkKind kind = MarkKind::Attack;
    };
    std::vector<MarkSlot> slots;
    std::size_t next = 0;
};

}  // namespace petri
