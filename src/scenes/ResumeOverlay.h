#pragma once
// What the player sees while a saved run is rebuilt: the dish behind a shade, a bar that
// fills as the replay nears the moment the run was left, and Cancel, which goes back to the
// library with the saved run untouched. When the rebuilt dish is not the dish that was
// saved (its hash differs from the run's own), a notice says so at the hand-over, until
// tapped.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class RunSession;

class ResumeOverlay : public engine::Component {
public:
    engine::Handle<engine::GameObject> shade;
    engine::Handle<engine::Image> fill;
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Button> BTN_CancelResume;
    engine::Handle<engine::Button> BTN_ResumeNotice;
    RunSession* session = nullptr;

    void Start() override;
    void Update() override;
    void Event_Click_Cancel();
    void Event_Click_Notice();

private:
    bool differenceTold = false;
};

/// Builds the overlay on the dish's canvas (hidden until a resume catches up).
ResumeOverlay* BuildResumeOverlay(engine::Transform& canvas, engine::GameObject& holder,
                                  RunSession* session);

}  // namespace petri
