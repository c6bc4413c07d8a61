/*
 * Keeps log lines in one process-wide record that the functions here share, trimming it from the
 * old end as Debug adds to it.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace petri::engine {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    std::size_t capacity = 10000;
};
// Built on first call, so logging works even during static initialisation.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Debug(std::string_view message) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fputc('\n', stderr);
    }
    // Dropping half at once keeps costly front erases rare: at 10000 lines, 5000 go and the new
    // one makes 5001.
    if (s.lines.size() >= s.capacity && !s.lines.empty()) {
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(s.lines.size() / 2));
    }
    s.lines.emplace_back(message);
}

const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) {
    for (const auto& l : State().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }
// Zero becomes 1; existing lines stay until the next Debug.
void Log::SetCapacity(std::size_t lines) { State().capacity = lines ? lines : 1; }

}  // namespace petri::engine
