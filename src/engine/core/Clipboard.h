#pragma once
// The system clipboard for text. Headless, the text is kept in memory; the desktop backend
// installs the window system's clipboard in its place.

#include <string>

namespace petri::engine {

class Clipboard {
public:
    /// Puts `text` (UTF-8) on the clipboard.
    static void SetText(const std::string& text);
    /// The clipboard's text, or "" when it holds none.
    static std::string GetText();
    /// The clipboard's text as a paste into a one-line field receives it: each line break
    /// (LF, CR LF or CR) becomes one space, so pasted lines stay apart as words.
    static std::string PastedLine();
    /// `text` with each line break made one space (what PastedLine does to the clipboard).
    static std::string AsOneLine(const std::string& text);

    /// The backend's clipboard (both set together); null functions restore the in-memory
    /// one. Called by the desktop backend when its window opens and closes.
    static void SetBackend(void (*set)(const std::string&), std::string (*get)());
    /// Empties the in-memory clipboard and drops any backend (tests).
    static void Reset();
};

}  // namespace petri::engine
