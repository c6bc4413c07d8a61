// The page's own boxes (the share box, notices) speak the player's language: the page asks
// the game for the text of a language key. Built into the page only.

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "localisation/LanguageManager.h"

extern "C" {

/// The current language's text for `key`, or "" when it has none (the page then keeps its
/// own English). The caller frees it.
EMSCRIPTEN_KEEPALIVE char* petri_page_text(const char* key) {
    const std::string text = key ? petri::LanguageManager::TextOr(key, "") : std::string();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // extern "C"

#endif
