/*
 * Routes copies and reads either to a string in memory or to a backend's function pointers, all
 * held in file-wide state. The outcome of the latest copy is kept beside them, set by the copy
 * itself or later by the backend's answer. Text for one-line fields is read through the same route
 * and then flattened.
 */
#include "engine/core/Clipboard.h"

namespace petri::engine {

namespace {
std::string memoryText;
ClipboardCopy (*backendSet)(const std::string&) = nullptr;
std::string (*backendGet)() = nullptr;
bool (*backendReadRefused)() = nullptr;
ClipboardCopy lastCopy = ClipboardCopy::Copied;
}  // namespace

void Clipboard::SetText(const std::string& text) {
    if (!backendSet) {
        memoryText = text;
        lastCopy = ClipboardCopy::Copied;
        return;
    }
    // A backend may answer during the call itself (CopySettled) and still return Waiting.
    lastCopy = ClipboardCopy::Waiting;
    const ClipboardCopy outcome = backendSet(text);
    // Waiting is not stored again, since that would erase an answer the backend already gave
    // during the call.
    if (outcome != ClipboardCopy::Waiting) lastCopy = outcome;
}

std::string Clipboard::GetText() { return backendGet ? backendGet() : memoryText; }

std::string Clipboard::PastedLine() { return AsOneLine(GetText()); }

std::string Clipboard::AsOneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skipping the CR leaves the LF to supply the single space: "a\r\nb" becomes "a b", while
        // "a\n\nb" keeps two spaces.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one break
        line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    return line;
}

ClipboardCopy Clipboard::LastCopy() { return lastCopy; }

void Clipboard::CopySettled(bool copied) {
    // An answer counts only while a copy is waiting; once an outcome is settled, later answers
    // change nothing.
    if (lastCopy == ClipboardCopy::Waiting) lastCopy = copied ? ClipboardCopy::Copied : ClipboardCopy::Refused;
}

bool Clipboard::ReadRefused() { return backendGet && backendReadRefused && backendReadRefused(); }

void Clipboard::SetBackend(ClipboardCopy (*set)(const std::string&), std::string (*get)(),
                           bool (*readRefused)()) {
    // Both functions are needed, so that copies and reads never go to different places.
    if (set && get) {
        backendSet = set;
        backendGet = get;
        backendReadRefused = readRefused;
    } else {
        backendSet = nullptr;
        backendGet = nullptr;
        backendReadRefused = nullptr;
    }
}

void Clipboard::Reset() {
    memoryText.clear();
    backendSet = nullptr;
    backendGet = nullptr;
    backendReadRefused = nullptr;
    lastCopy = ClipboardCopy::Copied;
}

}  // namespace petri::engine
