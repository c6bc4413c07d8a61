#pragma once
// The system clipboard for text. Headless, the text is kept in memory; the desktop backend
// installs the window system's clipboard in its place, the page its browser's.

#include <string>

namespace petri::engine {

/// How the last copy went. A browser answers a copy later (its clipboard may refuse the
/// page), so a copy can wait for its answer.
enum class ClipboardCopy { Copied, Waiting, Refused };

class Clipboard {
public:
    /// Puts `text` (UTF-8) on the clipboard; LastCopy tells whether it got there.
    static void SetText(const std::string& text);
    /// The clipboard's text, or "" when it holds none (or refused to be read: ReadRefused).
    static std::string GetText();
    /// The clipboard's text as a paste into a one-line field receives it: each line break
    /// (LF, CR LF or CR) becomes one space, so pasted lines stay apart as words.
    static std::string PastedLine();
    /// `text` with each line break made one space (what PastedLine does to the clipboard).
    static std::string AsOneLine(const std::string& text);

    /// The outcome of the last SetText: a game says "copied" only once this is Copied.
    static ClipboardCopy LastCopy();
    /// The backend's answer to a copy it left Waiting.
    static void CopySettled(bool copied);
    /// Whether the system clipboard refused its last read (a browser without the
    /// player's permission): an empty GetText then says nothing about what it holds.
    static bool ReadRefused();

    /// The backend's clipboard: `set` copies and says how it went (Waiting when the answer
    /// comes later, through CopySettled), `get` reads, `readRefused` (may be null: reads
    /// are never refused) tells whether the last read was refused. Null `set` or `get`
    /// restore the in-memory clipboard. Called by the backends when their window or page
    /// opens and closes.
    static void SetBackend(ClipboardCopy (*set)(const std::string&), std::string (*get)(),
                           bool (*readRefused)() = nullptr);
    /// Empties the in-memory clipboard and drops any backend (tests).
    static void Reset();
};

}  // namespace petri::engine
