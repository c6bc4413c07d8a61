#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace petri::engine {
namespace {
UiSystem* live = nullptr;
}  // namespace

UiSystem::UiSystem() { live = this; }

UiSystem::~UiSystem() {
    if (live == this) live = nullptr;
}

UiSystem& UiSystem::Install(Engine& engine) { return engine.System<UiSystem>(); }

UiSystem* UiSystem::Get() { return live; }

UiSystem::Seen UiSystem::Now() {
    if (!Engine::Exists()) return {};
    const Scene& scene = Engine::Get().CurrentScene();
    return {&scene, scene.UiRevision(), true};
}

bool UiSystem::ChangedSince(const Seen& seen) {
    const Seen now = Now();
    return !seen.valid || !now.valid || now.scene != seen.scene || now.revision != seen.revision;
}

const UiDrawList& UiSystem::RebuildDrawList() {
    GridLayoutGroup::LayoutAll();
    Selectable::RefreshAll();
    drawList.Build();
    built = Now();
    return drawList;
}

const UiDrawList& UiSystem::DrawList() {
    if (ChangedSince(built)) {
        drawList.Build();
        built = Now();
    }
    return drawList;
}

void UiSystem::BeginFrame(float) {
    // Children added since the last frame must be in their cells before they are hit.
    if (ChangedSince(laidOut)) GridLayoutGroup::LayoutAll();
    events.Process();
}

void UiSystem::WatchFocusedField() {
    FieldLook look;
    if (InputField* field = InputField::Focused()) {
        look.field = field;
        look.caretVisible = field->CaretVisible();
        look.caret = field->CaretPosition();
        look.allSelected = field->AllSelected();
        look.composition = Input::CompositionString();
    }
    if (look == fieldLook) return;
    fieldLook = std::move(look);
    if (Engine::Exists()) Engine::Get().CurrentScene().MarkUiChanged();
}

void UiSystem::LateFrame(float) {
    // The root canvases follow the screen's size every frame, drawn or not: hit tests
    // read their rectangles. A new size or scale counts as a change of the UI.
    for (Canvas* canvas : Canvas::ActiveCanvases()) canvas->Refresh();
    WatchFocusedField();
    if (ChangedSince(laidOut)) {
        GridLayoutGroup::LayoutAll();
        Selectable::RefreshAll();
        laidOut = Now();
    }
    if (buildEachFrame && ChangedSince(built)) {
        drawList.Build();
        built = Now();
    }
}

void UiSystem::BeforeSceneUnload() {
    events.Reset();
    laidOut = {};
    built = {};
}

void UiSystem::AfterSceneLoad() {
    laidOut = {};
    built = {};
}

}  // namespace petri::engine
