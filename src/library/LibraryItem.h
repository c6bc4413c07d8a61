#pragma once
// One design in the library's grid: a card with the design's slowly turning model, a
// detail button that opens the design in the designer, and a toggle that selects it for
// a run while the library is in selection mode.

#include <cstdint>
#include <vector>

#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class Button;
class Canvas;
class GameObject;
class MeshRenderer;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace petri::engine

namespace petri {

class LibraryItem : public engine::Component {
public:
    // ---- scene values ----
    engine::Color color_selected;
    /// While selected (and grown), the background draws this far inside the card's edges,
    /// so grown neighbours keep a gap between them.
    float selectedInset = 0.0f;
    /// Taken from the background when the item starts.
    engine::Color color_normal;
    engine::Handle<engine::GameObject> itemModel;
    /// Degrees per second.
    std::int32_t rotateSpeed = 30;
    engine::Handle<engine::Transform> modelRoot;
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Button> BTN_Detail;
    /// The card's background, whose colour marks a selected item.
    engine::Handle<engine::Image> background;
    /// The design's name under its model.
    engine::Handle<engine::Text> nameText;
    /// The design shown (a copy).
    UnitProperty currentUP;

    /// Shows design `UP` with a copy of `model`; with `refresh`, the old model goes first.
    void InitialLibraryItem(const UnitProperty& UP, const engine::GameObject* model, bool refresh);
    void SetToggleActive(bool val);
    void SetButtonActive(bool val);
    std::string GetUnitID() const;
    /// Leaves selection mode: deselects (with its sound and tween) and shows the detail button.
    void SetToNormal();
    /// Draws the background `inset` canvas units inside the card's edges (0: the whole card).
    void InsetBackground(float inset);

    void Event_Click_Detail();
    void ToggleValueChanged(bool isOn);

    void Start() override;
    void Update() override;
    /// True while some of the card lies inside its canvas's view (a scrolled-away card
    /// is not drawn, and its model need not turn).
    bool InView() const;

private:
    // The model's angle follows the time since the card started, so a card that comes
    // into view shows its model turned as if it had never stopped.
    void TurnModel();
    // A card out of view neither draws its model nor lets the model spin itself; back
    // in view, the model's own spin is set to where the time since the card showed
    // the design puts it.
    void ShowModel(bool show);
    std::vector<engine::Handle<engine::MeshRenderer>> modelRenderers;
    bool modelShown = true;
    engine::Quat modelBaseRotation{1, 0, 0, 0};
    float startAngle = 0.0f;
    double startTime = 0.0;
    // The model's own spin (its view turns it about its up axis) from this pose and time.
    engine::Quat spinBaseRotation{1, 0, 0, 0};
    double spinStartTime = 0.0;
    engine::Handle<engine::Canvas> canvas;
    // Whether the card is in view changes only when the UI does (a scroll, a new size):
    // the answer holds while the scene's UI revision stays the same.
    bool seen = true;
    std::uint64_t seenAtRevision = 0;
    bool seenKnown = false;

public:
    /// Scale of a selected card.
    static constexpr float kSelectedScale = 1.15f;
    static constexpr float kSelectTweenSeconds = 0.15f;
    /// How long "Up to four designs" stays after a refused tick.
    static constexpr float kLimitNoticeSeconds = 2.5f;
    /// Scale of the model under the model root, in canvas units per model unit.
    static constexpr float kModelScale = 90.0f;
};

}  // namespace petri
