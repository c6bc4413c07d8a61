// What a test driving the page asks the game: where a named control is drawn and where
// the dish's units are on screen, so it can tap them with the browser's touch events.
// Built into the page only. Before the game has started every answer is empty.

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/UiScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "organism/MicroBehaviour.h"

namespace {

char* Copy(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

/// Lines "ui NAME X Y W H|TEXT" (screen pixels from the bottom-left, where it is seen,
/// and its label or its first child's, or a text field's text) for each shown control
/// called `name`; "ui NAME hidden" when none is. The caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_where(const char* name) {
    using namespace petri::engine;
    const std::string wanted = name ? name : "";
    if (!Engine::Exists()) return Copy("");
    std::string out;
    for (GameObject* go : Engine::Get().CurrentScene().Objects()) {
        if (go->GetName() != wanted || !go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&go->GetTransform());
        if (!rect) continue;
        const auto shown = EventSystem::ShownRect(*rect);
        const UiRect r = shown ? *shown : rect->ScreenRect();
        const Text* text = go->GetComponent<Text>();
        if (!text && go->GetTransform().ChildCount() > 0)
            text = go->GetTransform().GetChild(0)->GetGameObject().GetComponent<Text>();
        // A text field reports what it holds, not its placeholder.
        const InputField* field = go->GetComponent<InputField>();
        out += "ui " + wanted + " " + std::to_string(static_cast<int>(r.x)) + " " +
               std::to_string(static_cast<int>(r.y)) + " " +
               std::to_string(static_cast<int>(r.width)) + " " +
               std::to_string(static_cast<int>(r.height)) + "|" +
               (field ? field->GetText() : text ? text->GetText() : std::string()) + "\n";
    }
    if (out.empty()) out = "ui " + wanted + " hidden\n";
    return Copy(out);
}

/// The names of the shown UI objects whose names start with `prefix`, one a line. The
/// caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_shown(const char* prefix) {
    const std::string start = prefix ? prefix : "";
    std::string out;
    if (!petri::engine::Engine::Exists()) return Copy(out);
    for (petri::engine::GameObject* go : petri::engine::Engine::Get().CurrentScene().Objects()) {
        if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        if (go->GetName().compare(0, start.size(), start) != 0) continue;
        out += go->GetName() + "\n";
    }
    return Copy(out);
}

/// Lines "unit X Y" (screen pixels from the bottom-left): for each living unit a tap
/// reaches, the point where it does. The caller frees the result.
EMSCRIPTEN_KEEPALIVE char* petri_units() {
    std::string out;
    if (!petri::engine::Engine::Exists()) return Copy(out);
    for (petri::engine::GameObject* go : petri::engine::Engine::Get().CurrentScene().Objects()) {
        if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        if (!go->GetComponent<petri::MicroBehaviour>()) continue;
        if (auto p = petri::TappablePoint(*go))
            out += "unit " + std::to_string(static_cast<int>(p->x)) + " " +
                   std::to_string(static_cast<int>(p->y)) + "\n";
    }
    return Copy(out);
}

}  // extern "C"

#endif
