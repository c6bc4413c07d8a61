// Unit-file text from anywhere: parsing must either fail with an exception or give a
// record that writes and reads back unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "domain/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "library/UnitDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet =
        (petri::engine::Log::SetEcho(false), petri::engine::Log::SetCapacity(16), true);
    (void)quiet;
    // Read the bytes as a unit file is read: any byte-order mark decides the encoding.
    std::string text =
        petri::engine::TextFile::DecodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    petri::UnitProperty up;
    try {
        up = petri::UnitDataManager::DeserializeUnitData(text);
    } catch (const std::exception&) {
        return 0;
    }
    std::string written = petri::UnitDataManager::SerializeUnitData(up);
    petri::UnitProperty back = petri::UnitDataManager::DeserializeUnitData(written);
    if (!(back == up)) std::abort();
    if (petri::UnitDataManager::SerializeUnitData(back) != written) std::abort();
    // What the loaders' check lets through is inside the bounds the dish relies on.
    if (petri::UnitDataManager::AcceptLoadedDesign(up, "fuzz")) {
        if (!up.id || !petri::UnitDataManager::IsUnitId(*up.id)) std::abort();
        for (float v : {up.size, up.maxSpeed, up.energy, up.healthPoint, up.age}) {
            if (!(v >= 0.0f) || !std::isfinite(v)) std::abort();
        }
        if (up.size > petri::DataCenter::maxUnitSize || up.maxSpeed > petri::DataCenter::maxSpeed)
            std::abort();
    }
    return 0;
}
