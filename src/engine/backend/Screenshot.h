#pragma once
// Writing the screen's picture to a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace petri::engine::backend {

class Screenshot {
public:
    /// Writes RGBA rows (top row first) as a PNG. The file is written beside its final
    /// name and renamed over it, so a failed write never leaves half a picture. Returns
    /// false (logged) on failure.
    static bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                         int height);
};

}  // namespace petri::engine::backend
