#pragma once
// The language key of a text label, on the label's own object.
#include <string>

#include "engine/core/Component.h"

namespace petri {

/// Names the language-table entry a label shows. LanguageManager reads it whenever the
/// label is redrawn, so changing the key only takes effect at the next redraw.
class LGKey : public engine::Component {
public:
    LGKey() = default;
    explicit LGKey(std::string key) : lgkey(std::move(key)) {}

    void SetIGLKey(const std::string& str) { lgkey = str; }
    const std::string& GetLgKey() const { return lgkey; }

    /// The key; scenes set it when they build the label.
    std::string lgkey;
};

}  // namespace petri
