#include "engine/backend/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Clipboard.h"
#include "engine/core/Device.h"

// The page's side of each call lives in page.js (Module.petriPage); a page without it (a
// bare embedding) simply has no vibration and a clipboard local to the game.
EM_JS(void, petri_vibrate, (int ms), {
    if (Module.petriPage && Module.petriPage.vibrate) Module.petriPage.vibrate(ms);
});
// The page answers a copy through petri_clipboard_settled once the browser has (a page
// without a clipboard of its own refuses at once).
EM_JS(void, petri_copy, (const char* text), {
    if (Module.petriPage && Module.petriPage.copy) Module.petriPage.copy(UTF8ToString(text));
    else Module._petri_clipboard_settled(0);
});
EM_JS(int, petri_read_refused, (), {
    return (Module.petriPage && Module.petriPage.readRefused && Module.petriPage.readRefused()) ? 1 : 0;
});
EM_JS(char*, petri_pasted, (), {
    var text = (Module.petriPage && Module.petriPage.pasted) ? Module.petriPage.pasted() : "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, petri_keyboard, (int show), {
    if (Module.petriPage && Module.petriPage.keyboard) Module.petriPage.keyboard(!!show);
});
// Browsers without a usable GPU draw WebGL on the CPU (SwiftShader in Chromium, llvmpipe
// under Mesa); their unmasked renderer name says so where the browser tells it.
EM_JS(int, petri_software_webgl, (), {
    if (typeof GLctx === 'undefined' || !GLctx) return 0;
    var info = GLctx.getExtension('WEBGL_debug_renderer_info');
    var name = String(GLctx.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : GLctx.RENDERER));
    return /swiftshader|llvmpipe|softpipe|software/i.test(name) ? 1 : 0;
});
EM_JS(void, petri_first_frame, (), {
    if (Module.petriPage && Module.petriPage.firstFrame) Module.petriPage.firstFrame();
});

namespace petri::engine::backend {

namespace {

void Vibrate(HapticImpact strength) {
    petri_vibrate(strength == HapticImpact::Light ? 10 : strength == HapticImpact::Medium ? 20 : 35);
}

ClipboardCopy Copy(const std::string& text) {
    petri_copy(text.c_str());
    return ClipboardCopy::Waiting;
}

bool ReadRefused() { return petri_read_refused() != 0; }

std::string Pasted() {
    char* text = petri_pasted();
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

void WebPage::Install() {
    Haptics::SetRumbleHandler(&Vibrate);
    Clipboard::SetBackend(&Copy, &Pasted, &ReadRefused);
}

bool WebPage::SoftwareWebGl() { return petri_software_webgl() != 0; }

void WebPage::FirstFrameDrawn() { petri_first_frame(); }

void WebPage::ShowKeyboard(bool show) { petri_keyboard(show ? 1 : 0); }

}  // namespace petri::engine::backend

extern "C" {

/// Text typed into the page's hidden text box (the on-screen keyboard), as the game's
/// text input: queued as SDL text events, cut at whole characters to fit theirs.
EMSCRIPTEN_KEEPALIVE void petri_type_text(const char* text) {
    if (!text) return;
    const std::size_t length = std::strlen(text);
    std::size_t start = 0;
    while (start < length) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::size_t end = std::min(length, start + sizeof(e.text.text) - 1);
        // Back to the first byte of a character (UTF-8 continuation bytes are 10xxxxxx).
        while (end < length && end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        if (end == start) break;  // not UTF-8: nothing sensible to send
        std::memcpy(e.text.text, text + start, end - start);
        SDL_PushEvent(&e);
        start = end;
    }
}

/// The browser's answer to the last copy: 1 copied, 0 refused.
EMSCRIPTEN_KEEPALIVE void petri_clipboard_settled(int copied) {
    petri::engine::Clipboard::CopySettled(copied != 0);
}

/// The on-screen keyboard's delete key, as Backspace pressed and let go.
EMSCRIPTEN_KEEPALIVE void petri_type_backspace() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_BACKSPACE;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        SDL_PushEvent(&e);
    }
}

}  // extern "C"
