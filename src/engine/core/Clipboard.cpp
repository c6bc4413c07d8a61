#include "engine/core/Clipboard.h"

namespace petri::engine {

namespace {
std::string memoryText;
void (*backendSet)(const std::string&) = nullptr;
std::string (*backendGet)() = nullptr;
}  // namespace

void Clipboard::SetText(const std::string& text) {
    if (backendSet) {
        backendSet(text);
        return;
    }
    memoryText = text;
}

std::string Clipboard::GetText() { return backendGet ? backendGet() : memoryText; }

std::string Clipboard::PastedLine() { return AsOneLine(GetText()); }

std::string Clipboard::AsOneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one break
        line.push_back(c == '\n' || c == '\r' ? ' ' : c);
    }
    return line;
}

void Clipboard::SetBackend(void (*set)(const std::string&), std::string (*get)()) {
    if (set && get) {
        backendSet = set;
        backendGet = get;
    } else {
        backendSet = nullptr;
        backendGet = nullptr;
    }
}

void Clipboard::Reset() {
    memoryText.clear();
    backendSet = nullptr;
    backendGet = nullptr;
}

}  // namespace petri::engine
