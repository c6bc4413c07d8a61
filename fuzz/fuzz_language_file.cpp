// Language files from anywhere: the parser never fails, and what it keeps obeys the
// syntax (trimmed keys and texts without "=" or line feeds).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "domain/WhiteSpace.h"
#include "engine/core/Log.h"
#include "localisation/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet =
        (petri::engine::Log::SetEcho(false), petri::engine::Log::SetCapacity(16), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    petri::LanguageFile::Table table;
    int skipped = petri::LanguageFile::Parse(text, "fuzz", table);
    if (skipped < 0) std::abort();
    for (const auto& [key, value] : table) {
        for (std::string_view s : {std::string_view(key), std::string_view(value)}) {
            if (s.find('\n') != std::string_view::npos) std::abort();
            if (petri::WhiteSpace::Trim(s).size() != s.size()) std::abort();
        }
        if (key.find('=') != std::string::npos || value.find('=') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
