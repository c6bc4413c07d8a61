// Run files from anywhere: reading must either refuse with a one-line message or give a
// run that writes back to a file reading to the same run; read as pasted text, it is
// refused with one line or read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scenes/RunFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // The same text as pasted into the library's Import: refused with one line, or a run.
    std::string pastedError;
    if (!petri::RunFile::ReadPasted(text, pastedError) &&
        (pastedError.empty() || pastedError.find('\n') != std::string::npos))
        std::abort();
    const auto run = petri::RunFile::Read(text, error);
    if (!run) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (run->designs.empty() || run->designs.size() > petri::RunFile::kMaxDesigns) std::abort();
    for (std::size_t i = 1; i < run->inputs.size(); ++i)
        if (run->inputs[i].frame < run->inputs[i - 1].frame) std::abort();
    const auto again = petri::RunFile::Write(*run, error);
    if (!again) std::abort();
    const auto back = petri::RunFile::Read(*again, error);
    if (!back || back->inputs != run->inputs || back->frames != run->frames ||
        back->stateHash != run->stateHash || back->random != run->random ||
        back->format != run->format)
        std::abort();
    return 0;
}
