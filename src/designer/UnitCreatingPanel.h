#pragma once
// The designer panel that slides in over the library: where a design is created, changed
// or deleted. Until the designer's rows are built, the panel is an empty page the library
// opens and the player closes again.

#include "domain/UnitProperty.h"
#include "engine/core/Component.h"

namespace petri {

class UnitCreatingPanel : public engine::Component {
public:
    /// True while the panel shows a new design, false while it edits a stored one.
    bool initialSelf = true;

    /// Starts a new design.
    void InitialCreatingPanel();
    /// Shows a stored design for editing.
    void ShowUnitProperty(const UnitProperty& up);
    /// Scrolls the panel's rows back to the top.
    void ResetContentPostion();
    /// Slides the panel out and the library back in.
    void HideCreatingPanel();

    UnitProperty unitProperty;
};

}  // namespace petri
