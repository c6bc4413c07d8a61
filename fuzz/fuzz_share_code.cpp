// Share codes from anywhere: decoding must either refuse with a message or give a design
// inside its bounds whose own code decodes to the same design.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "domain/DataCenter.h"
#include "library/ShareCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = petri::ShareCode::Decode(text);
    if (!decoded) {
        if (decoded.error.empty()) std::abort();
        return 0;
    }
    const petri::UnitProperty& up = *decoded.value;
    if (up.id || up.dead || up.age != 0.0f) std::abort();
    for (float v : {up.size, up.maxSpeed, up.initialHealthPoint, up.attackPoint, up.maturityAge}) {
        if (!std::isfinite(v) || v < 0.0f) std::abort();
    }
    if (up.size > petri::DataCenter::maxUnitSize || up.maxSpeed > petri::DataCenter::maxSpeed)
        std::abort();
    const auto again = petri::ShareCode::Encode(up);
    if (!again) std::abort();
    const auto back = petri::ShareCode::Decode(*again.value);
    if (!back || !(*back.value == up)) std::abort();
    return 0;
}
