#include "engine/backend/WebPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"

// The page's side of each call lives in page.js (Module.petriPage); a page without it (a
// bare embedding) simply has no vibration and a clipboard local to the game.
EM_JS(void, petri_vibrate, (int ms), {
    if (Module.petriPage && Module.petriPage.vibrate) Module.petriPage.vibrate(ms);
});
EM_JS(void, petri_copy, (const char* text), {
    if (Module.petriPage && Module.petriPage.copy) Module.petriPage.copy(UTF8ToString(text));
});
EM_JS(char*, petri_pasted, (), {
    var text = (Module.petriPage && Module.petriPage.pasted) ? Module.petriPage.pasted() : '';
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, petri_first_frame, (), {
    if (Module.petriPage && Module.petriPage.firstFrame) Module.petriPage.firstFrame();
});

namespace petri::engine::backend {

namespace {

void Vibrate(HapticImpact strength) {
    petri_vibrate(strength == HapticImpact::Light ? 10 : strength == HapticImpact::Medium ? 20 : 35);
}

void Copy(const std::string& text) { petri_copy(text.c_str()); }

std::string Pasted() {
    char* text = petri_pasted();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

void WebPage::Install() {
    Haptics::SetRumbleHandler(&Vibrate);
    Clipboard::SetBackend(&Copy, &Pasted);
}

void WebPage::FirstFrameDrawn() { petri_first_frame(); }

}  // namespace petri::engine::backend
