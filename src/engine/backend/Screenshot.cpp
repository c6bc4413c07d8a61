/*
 * Checks that the pixels cover the stated size, encodes them into a temporary PNG beside the
 * target and renames that into place, trying to remove the temporary file if either step fails.
 */
#include "engine/backend/Screenshot.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace petri::engine::backend {

bool Screenshot::WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width,
                          int height) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int. A 2 by 2
    // picture needs 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Debug("Screenshot: no picture to write");
        return false;
    }
    const std::string temp = path + ".tmp";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Debug("Screenshot: cannot write " + path);
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Debug("Screenshot: cannot write " + path + ": " + ec.message());
        // This call overwrites ec, so the message above had to be built first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    Log::Debug("Screenshot: wrote " + path);
    return true;
}

}  // namespace petri::engine::backend
