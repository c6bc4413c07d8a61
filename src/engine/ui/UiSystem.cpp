#include "engine/ui/UiSystem.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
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

const UiDrawList& UiSystem::RebuildDrawList() {
    GridLayoutGroup::LayoutAll();
    Selectable::RefreshAll();
    drawList.Build();
    drawListStale = false;
    return drawList;
}

const UiDrawList& UiSystem::DrawList() {
    if (drawListStale) {
        drawList.Build();
        drawListStale = false;
    }
    return drawList;
}

void UiSystem::BeginFrame(float) {
    // Children added since the last frame must be in their cells before they are hit.
    GridLayoutGroup::LayoutAll();
    events.Process();
}

void UiSystem::LateFrame(float) {
    GridLayoutGroup::LayoutAll();
    Selectable::RefreshAll();
    // The root canvases follow the screen's size every frame, drawn or not: hit tests
    // read their rectangles.
    for (Canvas* canvas : Canvas::ActiveCanvases()) canvas->Refresh();
    if (buildEachFrame) {
        drawList.Build();
        drawListStale = false;
    } else {
        drawListStale = true;
    }
}

void UiSystem::BeforeSceneUnload() { events.Reset(); }

}  // namespace petri::engine
