#pragma once
// Passes the picture of the camera on the same object through a full-screen material
// (a lens), for as long as the component is enabled.

#include <memory>

#include "engine/core/Component.h"

namespace petri::engine {
class Material;
}

namespace petri::sandbox {

class FishEyeEffect : public engine::Component {
public:
    /// The lens material (a FishEye shader material).
    std::shared_ptr<engine::Material> mat;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace petri::sandbox
