#pragma once
// Keep: stores what the unit shown in the info panel inherited as a new design in the
// library, the way a new design is stored from the designer (fresh id, unit file, index
// entry, one more on the local data version), and says in the panel how it went.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace petri {

class UnitInfoPanel;

class OrganismKeeper : public engine::Component {
public:
    /// The panel whose shown unit is kept; set where the panel is built.
    engine::Handle<UnitInfoPanel> panel;

    /// Connects the panel's Keep button.
    void Start() override;
    /// Stores the shown unit's design; returns the new design's name, or empty on failure.
    /// The panel's message says which (the Keep button calls this).
    std::string Keep();

private:
    bool connected = false;
};

}  // namespace petri
