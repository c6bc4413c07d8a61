// When the page is hidden (its tab closed, reloaded or put away on a phone) the browser may
// end it without another frame. The run in the dish is saved then, so opening the page again
// resumes it from that moment instead of from its last periodic save. Built into the page
// only.

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/core/Engine.h"
#include "scenes/RunSession.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void petri_page_hidden() {
    if (!petri::engine::Engine::Exists()) return;
    if (auto* session = petri::engine::Engine::Get().GetSystem<petri::RunSession>()) session->SaveNow();
}

}  // extern "C"

#endif
