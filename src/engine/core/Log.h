#pragma once
// The debug log: short literal messages, to stderr and to an in-memory record.

#include <string>
#include <string_view>
#include <vector>

namespace petri::engine {

/// The engine's debug log. There are no levels: every line is a diagnostic.
class Log {
public:
    /// Appends one line. Echoed to stderr unless echo is off.
    static void Debug(std::string_view message);
    /// Every line logged since the last Clear, oldest first.
    static const std::vector<std::string>& Lines();
    /// True if some line contains `text`.
    static bool Contains(std::string_view text);
    static void Clear();
    /// Turns the stderr echo on or off (tests turn it off to keep output readable).
    static void SetEcho(bool echo);
    /// Caps the in-memory record; the oldest lines are dropped past it (default 10,000).
    static void SetCapacity(std::size_t lines);
};

}  // namespace petri::engine
