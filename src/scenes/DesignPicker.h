#pragma once
// A run started from the command line: in the library, it ticks the named designs the way
// a player does (selection mode, then each design's toggle), then presses Play.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace petri {

class DesignPicker : public engine::Component {
public:
    /// A run holds at most this many designs.
    static constexpr std::size_t kMaxDesigns = 4;
    /// "all" (the first four default designs) or comma-separated design ids.
    std::string designs;

    void Start() override;

    /// The ids `designs` names; "all" gives the first four default designs.
    static std::vector<std::string> Ids(const std::string& designs);
    /// Set when a named design had no card in the library; the app then exits with an error.
    static inline bool failed = false;

private:
    engine::Routine Pick();
};

}  // namespace petri
