/*
 * Sends clipboard text to a pair of installed functions, or to a string in memory while there are
 * none. SetBackend installs both or neither, so reads and writes share one place; memoryText keeps
 * its old contents meanwhile.
 */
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
