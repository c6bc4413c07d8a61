#include "engine/ui/UiSystem.h"

#include "engine/input/InputSystem.h"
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
    return drawList;
}

void UiSystem::BeginFrame(float) {
    // Children added since the last frame must be in their cells before they are hit.
    GridLayoutGroup::LayoutAll();
    events.Process();
}

void UiSystem::LateFrame(float) { RebuildDrawList(); }

void UiSystem::BeforeSceneUnload() { events.Reset(); }

}  // namespace petri::engine
