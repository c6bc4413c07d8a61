#pragma once
// Opens the info panel of a unit picked in the paused dish: the panel is made from its
// template the first time and only shown again afterwards, with a short flash-in.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "simulation/LineageBook.h"

namespace petri::engine {
class GameObject;
class Template;
class Transform;
}  // namespace petri::engine

namespace petri {

class LineageView;
class MicroBehaviour;
class UnitInfoPanel;

class UIManager : public engine::Component {
public:
    /// The scene's panel owner; set in Awake, cleared when it is destroyed.
    static inline UIManager* Instance = nullptr;

    /// The info panel's template (a scene value); its root carries a UnitInfoPanel.
    const engine::Template* UnitInfoPanel = nullptr;
    /// Where the panel is made (a scene value).
    engine::Handle<engine::Transform> UIParent;
    /// The panel once it has been made.
    engine::Handle<engine::GameObject> infoPanelInstance;
    /// The picked unit's line of descent, shown in the panel's place (a scene value).
    engine::Handle<LineageView> lineageView;

    /// Scale the panel grows from when it opens, and how long it takes.
    static constexpr float kOpenScale = 0.9f;
    static constexpr float kOpenSeconds = 0.1f;

    void Awake() override;
    void OnDestroy() override;

    /// Makes or reshows the panel, flashes it in and fills it from `mb`'s record.
    void ShowUnitInfoPanel(MicroBehaviour& mb);
    /// Reshows the panel with the record of one generation of `subject`'s line.
    void ShowLineageRecord(const LineageNode& node, LineageId subject);
    /// Closes the panel, or the line of descent shown in its place, if it is open (the
    /// close button's path); true if one was open.
    bool CloseUnitInfoPanel();

private:
    // Makes or reshows the panel and flashes it in; the line of descent gives way to it.
    petri::UnitInfoPanel* OpenPanel();
};

}  // namespace petri
