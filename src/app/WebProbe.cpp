// What a test driving the page asks the game: where a named control is drawn and where
// the dish's units are on screen, so it can tap them with the browser's touch events.
// Built into the page only.

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/UiScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "organism/MicroBehaviour.h"

namespace {

char* Copy(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

/// Lines "ui NAME X Y W H|TEXT" (screen pixels from the bottom-left) for each shown
/// control called `name`. The caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_where(const char* name) {
    return Copy(petri::DescribeShownObjects(name ? name : ""));
}

/// The names of the shown UI objects whose names start with `prefix`, one a line. The
/// caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_shown(const char* prefix) {
    const std::string start = prefix ? prefix : "";
    std::string out;
    for (petri::engine::GameObject* go : petri::engine::Engine::Get().CurrentScene().Objects()) {
        if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        if (go->GetName().compare(0, start.size(), start) != 0) continue;
        out += go->GetName() + "\n";
    }
    return Copy(out);
}

/// Lines "unit X Y" (screen pixels from the bottom-left) for each living unit in front of
/// the main camera. The caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_units() {
    std::string out;
    petri::engine::Camera* camera = petri::engine::Camera::Main();
    if (camera) {
        for (petri::engine::GameObject* go :
             petri::engine::Engine::Get().CurrentScene().Objects()) {
            if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
            if (!go->GetComponent<petri::MicroBehaviour>()) continue;
            const petri::engine::Vec3 p = camera->WorldToScreenPoint(go->GetTransform().Position());
            if (p.z <= 0.0f) continue;
            out += "unit " + std::to_string(static_cast<int>(p.x)) + " " +
                   std::to_string(static_cast<int>(p.y)) + "\n";
        }
    }
    return Copy(out);
}

}  // extern "C"

#endif
