/*
 * Turns touches and wheel steps into events on UI objects. Process handles the wheel, cancels
 * pointers whose touch is gone, then raycasts each tracked touch and passes it to Press or Move,
 * and to Release when it ends. Press chooses the press and drag targets, and later steps act on
 * those stored targets even when the pointer has moved elsewhere. The pointers map carries this
 * state between frames. Handlers may destroy objects, so targets are held as handles and read
 * again after handlers have run.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiSystem.h"

namespace petri::engine {
namespace {

// Two clicks on the same object closer than this count as a double click.
constexpr double kMultiClickTime = 0.3;

// The cast goes sideways from Component to the interface, so it works for a component that derives
// from both.
template <class I>
bool Takes(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<I*>(c.get())) return true;
    }
    return false;
}

// The first object from `from` upwards with an active component taking I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject& object = t->GetGameObject();
        // A dying object ends the search instead of passing the event on to its parents.
        if (object.IsBeingDestroyed()) return nullptr;
        if (Takes<I>(object)) return &object;
    }
    return nullptr;
}

// Calls `call` on every active component of `target` taking I. Returns whether any did.
template <class I, class F>
bool Execute(GameObject* target, F call) {
    if (!target || target->IsBeingDestroyed()) return false;
    // Receivers are gathered before the first call, because a handler that adds or removes
    // components would disturb a loop over the live list.
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target->Components())
        if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
    bool any = false;
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // A handler may destroy or switch off the others; skip those.
        if (!c || c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<I*>(c));
        any = true;
    }
    return any;
}

// Lists the leaf first and the root last; a null leaf gives an empty list.
std::vector<GameObject*> Chain(GameObject* leaf) {
    std::vector<GameObject*> out;
    for (Transform* t = leaf ? &leaf->GetTransform() : nullptr; t; t = t->Parent())
        out.push_back(&t->GetGameObject());
    return out;
}

bool IsAncestorOrSelf(const GameObject& ancestor, GameObject* leaf) {
    for (GameObject* o : Chain(leaf))
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

// Can return null, so callers have to check the result.
EventSystem* EventSystem::Current() {
    UiSystem* ui = UiSystem::Get();
    return ui ? &ui->Events() : nullptr;
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    std::vector<GraphicRaycaster*> raycasters;
    for (GraphicRaycaster* r : GraphicRaycaster::All()) {
        const Canvas* c = r->GetCanvas();
        if (!c || !r->IsActiveAndEnabled() || !c->IsActiveAndEnabled()) continue;
        // Canvases drawn into a texture are reached only through the raw images that show them, in
        // ForwardThroughRawImages.
        if (c->GetRenderMode() != Canvas::RenderMode::ScreenOverlay) continue;
        raycasters.push_back(r);
    }
    // Topmost canvas first: higher sorting order, then the later of equal ones.
    std::stable_sort(raycasters.begin(), raycasters.end(),
                     [](const GraphicRaycaster* a, const GraphicRaycaster* b) {
                         // This is the reverse of the drawing order in Canvas::ActiveCanvases:
                         // what is drawn last is hit first.
                         const Canvas* ca = a->GetCanvas();
                         const Canvas* cb = b->GetCanvas();
                         if (ca->SortingOrder() != cb->SortingOrder())
                             return ca->SortingOrder() > cb->SortingOrder();
                         return ca->CreationIndex() > cb->CreationIndex();
                     });
    for (const GraphicRaycaster* r : raycasters) r->Raycast(eventData, results);
    ForwardThroughRawImages(eventData, results);
}

// Finds where a rectangle appears on the screen. On a screen canvas that is its own rectangle; on
// a canvas drawn into a texture it is mapped through the first suitable raw image showing that
// texture. The result is empty when no such image exists.
std::optional<UiRect> EventSystem::ShownRect(const RectTransform& rect) {
    const Canvas* canvas = rect.GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return std::nullopt;
    const UiRect inner = rect.ScreenRect();
    if (canvas->GetRenderMode() == Canvas::RenderMode::ScreenOverlay) return inner;
    const RenderTexture* texture = canvas->TargetTexture();
    if (!texture) return std::nullopt;
    for (GameObject* go : Engine::Get().CurrentScene().Objects()) {
        if (!go->IsActiveInHierarchy() || go->IsBeingDestroyed()) continue;
        auto* raw = go->GetComponent<RawImage>();
        if (!raw || !raw->ForwardsPointer() || raw->Texture() != texture) continue;
        const Canvas* outer = raw->GetCanvas();
        // Only one level is followed: the image itself has to sit on a screen canvas.
        if (!outer || outer->GetRenderMode() != Canvas::RenderMode::ScreenOverlay) continue;
        const UiRect shown = raw->GetRectTransform()->ScreenRect();
        const UiRect uv = raw->UvRect();
        const Vec2 pixels = canvas->PixelSize();
        // Each of these four values is a divisor in the scales below.
        if (pixels.x <= 0.0f || pixels.y <= 0.0f || uv.width <= 0.0f || uv.height <= 0.0f)
            return std::nullopt;
        // Texture pixels to the image's 0..1, then to the screen.
        const float sx = shown.width / (uv.width * pixels.x);
        const float sy = shown.height / (uv.height * pixels.y);
        // Take a texture 200 pixels wide with a full uv, shown 100 wide at x = 50. The scale is
        // 0.5, so an inner rectangle at x = 40 with width 20 appears at x = 70 with width 10.
        return UiRect{shown.x + (inner.x - uv.x * pixels.x) * sx,
                      shown.y + (inner.y - uv.y * pixels.y) * sy, inner.width * sx,
                      inner.height * sy};
    }
    return std::nullopt;
}

void EventSystem::ForwardThroughRawImages(const PointerEventData& eventData,
                                          std::vector<RaycastResult>& results) const {
    // A raw image that shows a canvas drawn into a render texture passes the point on to
    // that canvas, so widgets seen through it take pointers as if they were on screen.
    // The inner hits go just above the image's own hit.
    for (std::size_t i = 0; i < results.size(); ++i) {
        auto* raw = dynamic_cast<RawImage*>(results[i].graphic);
        if (!raw || !raw->ForwardsPointer() || !raw->Texture()) continue;
        for (GraphicRaycaster* r : GraphicRaycaster::All()) {
            const Canvas* c = r->GetCanvas();
            if (!c || !r->IsActiveAndEnabled() || !c->IsActiveAndEnabled()) continue;
            if (c->GetRenderMode() != Canvas::RenderMode::RenderTexture) continue;
            if (c->TargetTexture() != raw->Texture()) continue;
            const UiRect shown = raw->GetRectTransform()->ScreenRect();
            // An image without area would cause a division by zero below, so it forwards nothing.
            if (shown.width <= 0.0f || shown.height <= 0.0f) break;
            const UiRect uv = raw->UvRect();
            const Vec2 pixels = c->PixelSize();
            // The inner raycast gets a copy, so the caller's position stays in screen pixels for
            // the remaining hits.
            PointerEventData inner = eventData;
            // The inverse of the mapping in ShownRect: with an image 100 wide at x = 50, a full uv
            // and a texture 200 pixels wide, screen x = 70 becomes 20 / 100 * 200 = 40.
            inner.position = {(uv.x + (eventData.position.x - shown.x) / shown.width * uv.width) *
                                  pixels.x,
                              (uv.y + (eventData.position.y - shown.y) / shown.height * uv.height) *
                                  pixels.y};
            std::vector<RaycastResult> innerHits;
            r->Raycast(inner, innerHits);
            results.insert(results.begin() + static_cast<std::ptrdiff_t>(i), innerHits.begin(),
                           innerHits.end());
            // Brings i back to the image's own entry, which the insert moved. With the image at 2
            // and three inner hits, those take 2 to 4 and i becomes 5. The inner hits are
            // therefore not visited, and raw images among them forward nothing.
            i += innerHits.size();
            // At most one raycaster is asked per image, even if several canvases draw into the
            // same texture.
            break;
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    // Casts again at the stored position, so the answer reflects the UI as it is now; an unknown
    // pointer id gives false.
    return p && !RaycastAll(p->position).empty();
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

void EventSystem::Reset() {
    // Pointers are dropped without up, exit or end-drag events.
    pointers.clear();
    lastClickObject = nullptr;
    lastClickTime = -1.0;
    lastClickCount = 0;
}

void EventSystem::Raycast(PointerEventData& p) const {
    std::vector<RaycastResult> results;
    RaycastAll(p, results);
    // Without a hit the result of the previous raycast is cleared, so no old target stays behind.
    p.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
}

// Sends exit and enter events only to the objects that differ between the two parent chains. Going
// from C in A > B > C to D in A > D, C and then B are exited, D is entered, and A hears nothing.
void EventSystem::UpdateHover(PointerEventData& p, GameObject* newEnter) {
    GameObject* oldEnter = p.pointerEnter.Get();
    if (oldEnter == newEnter) return;
    std::vector<GameObject*> oldChain = Chain(oldEnter);
    std::vector<GameObject*> newChain = Chain(newEnter);
    // Stored before the handlers run, so they already see the new object in the event data.
    p.pointerEnter = newEnter;
    std::vector<Handle<GameObject>> exits;
    for (GameObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end()) exits.emplace_back(o);
    std::vector<Handle<GameObject>> enters;
    // Walks from the root end, so a parent is entered before its children, whereas exits run from
    // the child upwards.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            enters.emplace_back(*it);
    for (const auto& h : exits)
        Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
    for (const auto& h : enters)
        Execute<IPointerEnterHandler>(h.Get(),
                                      [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
}

void EventSystem::Press(PointerEventData& p) {
    GameObject* hit = p.pointerCurrentRaycast.gameObject;
    UpdateHover(p, hit);

    // Pressing anywhere but the focused field ends its edit.
    if (InputField* field = InputField::Focused())
        if (!IsAncestorOrSelf(field->GetGameObject(), hit)) field->DeactivateInputField();

    // These fields are reset before OnPointerDown runs, so a handler can still change them for
    // this press, for instance by switching off useDragThreshold. The press and drag targets are
    // assigned after it and overwrite whatever it put there.
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.used = false;
    p.pressPosition = p.position;
    p.rawPointerPress = hit;

    // An object that takes only clicks becomes the press target when nothing from the hit upwards
    // takes pointer down; otherwise Release could not match the click to it.
    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    if (pressed)
        Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    else
        pressed = FindHandler<IPointerClickHandler>(hit);
    p.pointerPress = pressed;
    // The target is chosen by IDragHandler alone, so an object that takes only begin or end events
    // does not become one by itself.
    p.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Move(PointerEventData& p) {
    UpdateHover(p, p.pointerCurrentRaycast.gameObject);
    GameObject* drag = p.pointerDrag.Get();
    // Without a drag target only the hover changes, and the press stays eligible for a click
    // however far the pointer moves.
    if (!drag) return;
    bool moving = p.delta != Vec2(0.0f);
    if (!p.dragging && moving) {
        Vec2 travelled = p.position - p.pressPosition;
        // Squared lengths are compared, which avoids a square root. With a threshold of 10, a
        // travel of (6, 8) gives 36 + 64 = 100 and just starts the drag.
        if (!p.useDragThreshold ||
            glm::dot(travelled, travelled) >= dragThreshold * dragThreshold) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
            // Set after OnBeginDrag, so that handler still sees dragging as false. OnDrag then
            // follows within the same call.
            p.dragging = true;
            // Once a press has become a drag it never clicks, even on an object that
            // takes both.
            p.eligibleForClick = false;
        }
    }
    // A finger resting in the middle of a drag sends no OnDrag.
    if (!p.dragging || !moving) return;
    // The drag takes the pointer away from a press on another object: no click follows.
    GameObject* pressed = p.pointerPress.Get();
    if (pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        // The up event has just been sent, so clearing the target keeps Release from sending a
        // second one.
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // Read again from the handle, because the begin or up handler may have destroyed the drag
    // target.
    if (GameObject* d = p.pointerDrag.Get())
        Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, bool canceled) {
    GameObject* pressed = p.pointerPress.Get();
    Handle<GameObject> pressedHandle = pressed;
    if (pressed)
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // The up handler may have destroyed the object, in which case the handle gives null and no
    // click follows.
    pressed = pressedHandle.Get();
    GameObject* clickTarget =
        canceled ? nullptr : FindHandler<IPointerClickHandler>(p.pointerCurrentRaycast.gameObject);
    // The click needs the press target and the click handler under the release point to be the
    // same object. If a child takes pointer down and only its parent takes clicks, the child is
    // the press target, the parent is the click target, and nothing is clicked.
    if (pressed && pressed == clickTarget && p.eligibleForClick && !canceled) {
        double now = Time::CurrentTime();
        // Each click is compared with the one before it, so clicks on one object at 1.0, 1.2 and
        // 1.4 seconds count 1, 2 and 3, although the first and last are more than 0.3 apart.
        bool again = lastClickObject.Get() == pressed && now - lastClickTime < kMultiClickTime;
        p.clickCount = again ? lastClickCount + 1 : 1;
        lastClickCount = p.clickCount;
        lastClickObject = pressed;
        lastClickTime = now;
        Execute<IPointerClickHandler>(pressed,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    // Sent only if the drag really began, so end events pair with begin events; a cancelled
    // pointer gets one too.
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.dragging = false;
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    // A lifted finger is no longer over anything.
    UpdateHover(p, nullptr);
}

void EventSystem::ProcessWheel() {
    Vec2 steps = Input::MouseScrollDelta();
    if (steps == Vec2(0.0f)) return;
    // The wheel uses a temporary pointer that is not stored in the map, so it changes neither
    // hover nor press state.
    PointerEventData p;
    p.pointerId = -1;
    p.position = Input::MousePosition();
    p.scrollDelta = steps;
    Raycast(p);
    if (GameObject* target = FindHandler<IScrollHandler>(p.pointerCurrentRaycast.gameObject))
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(p); });
}

void EventSystem::Process() {
    ProcessWheel();
    const std::vector<Touch>& touches = Input::Touches();
    // Pointers whose touch vanished without an end (input reset) are cancelled.
    std::vector<int> gone;
    for (const auto& [id, p] : pointers) {
        bool present = std::any_of(touches.begin(), touches.end(),
                                   [id = id](const Touch& t) { return t.fingerId == id; });
        // Ids are collected first, since erasing inside the loop would invalidate its iterator.
        if (!present) gone.push_back(id);
    }
    for (int id : gone) {
        // Copied out and erased before any handler runs, so a handler asking for this pointer no
        // longer finds it, and the event data does not depend on the map.
        PointerEventData p = pointers[id];
        pointers.erase(id);
        // The last hit may have been destroyed since; a cancelled pointer needs none.
        p.pointerCurrentRaycast = RaycastResult{};
        Release(p, true);
    }

    for (const Touch& t : touches) {
        if (t.phase == TouchPhase::Began) {
            PointerEventData fresh;
            fresh.pointerId = t.fingerId;
            fresh.position = t.position;
            // Replaces any state still stored under this finger id, so a new press starts from
            // default values.
            PointerEventData& p = pointers[t.fingerId] = fresh;
            Raycast(p);
            Press(p);
            // Movement and release of this finger are handled from the next Process call on.
            continue;
        }
        auto it = pointers.find(t.fingerId);
        if (it == pointers.end()) continue;  // went down before the UI was listening
        PointerEventData& p = it->second;
        // Computed before the position is overwritten, as it is the step since the previous call.
        p.delta = t.position - p.position;
        p.position = t.position;
        Raycast(p);
        // An ending touch is moved first, so its last step can still start or continue a drag
        // before the release decides about a click.
        Move(p);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Release works on a copy because the map entry behind p is gone after the erase.
            PointerEventData last = p;
            pointers.erase(it);
            Release(last, t.phase == TouchPhase::Canceled);
        }
    }
}

}  // namespace petri::engine
