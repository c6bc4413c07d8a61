#pragma once
// Going back in a paused run: a slider under the population graph picks an earlier
// second, and Rewind rebuilds the run up to it, handing it back paused there so the player
// plays on from that moment as a new branch.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Button;
class GameObject;
class Slider;
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class RunSession;

class RewindControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> row;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Button> BTN_Rewind;
    RunSession* session = nullptr;

    void Start() override;
    void Update() override;
    /// The simulation frame the slider points at: a whole second of the run so far.
    std::uint64_t TargetFrame() const;
    void Event_Click_Rewind();
};

/// Builds the row just under the graph's panel `panel` (shown with it, while paused).
RewindControl* BuildRewindRow(engine::Transform& panel, engine::GameObject& holder,
                              RunSession* session);

}  // namespace petri
