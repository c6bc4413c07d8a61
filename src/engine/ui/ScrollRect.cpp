/*
 * Turns drags, wheel steps and scripted positions into a vertical offset of the content, kept
 * within limits worked out from the current layout. These paths end in MoveContentTo, which clamps
 * to ScrollRange and tells the listeners. A drag stores its start in OnBeginDrag and offsets from
 * it in OnDrag, while Update measures how fast the content moves. Once OnEndDrag clears the
 * dragging flag, Update spends that speed as a glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace petri::engine {
namespace {
// Glide speeds below this (canvas units per second) stop.
constexpr float kStopSpeed = 1.0f;

float Top(const RectTransform& r, const glm::mat3& toViewport) {
    UiRect lr = r.LocalRect();
    glm::vec3 a = toViewport * glm::vec3(lr.x, lr.y + lr.height, 1.0f);
    glm::vec3 b = toViewport * glm::vec3(lr.x + lr.width, lr.y + lr.height, 1.0f);
    glm::vec3 c = toViewport * glm::vec3(lr.x, lr.y, 1.0f);
    return std::max({a.y, b.y, c.y});
}

float Bottom(const RectTransform& r, const glm::mat3& toViewport) {
    UiRect lr = r.LocalRect();
    glm::vec3 a = toViewport * glm::vec3(lr.x, lr.y, 1.0f);
    glm::vec3 b = toViewport * glm::vec3(lr.x + lr.width, lr.y, 1.0f);
    glm::vec3 c = toViewport * glm::vec3(lr.x, lr.y + lr.height, 1.0f);
    return std::min({a.y, b.y, c.y});
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return KindCast<RectTransform>(&GetTransform());
}

void ScrollRect::SetVertical(bool on) {
    vertical = on;
    if (!on) velocity = Vec2(0.0f);
}

void ScrollRect::SetDecelerationRate(float rate) {
    // std::clamp would let a NaN through, and pow would then spread it into the velocity. A rate
    // of 0 ends the glide at once; 1 never slows it.
    decelerationRate = std::isnan(rate) ? 0.135f : std::clamp(rate, 0.0f, 1.0f);
}

Vec2 ScrollRect::ScrollRange() const {
    RectTransform* c = content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return Vec2(0.0f);
    float y = c->AnchoredPosition().y;
    glm::mat3 toViewport = glm::inverse(v->LocalToCanvas()) * c->LocalToCanvas();
    UiRect view = v->LocalRect();
    // Adding the current y makes the limits absolute positions. With the view at 0..100 and the
    // content at -200..100 while y is 0, low is 0 (tops meet) and high is 200 (bottoms meet).
    float low = y + (view.y + view.height) - Top(*c, toViewport);
    float high = y + view.y - Bottom(*c, toViewport);
    // Content shorter than the view stays with its top at the view's top.
    if (high < low) high = low;
    return {low, high};
}

void ScrollRect::MoveContentTo(float y) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 range = ScrollRange();
    y = std::clamp(y, range.x, range.y);
    Vec2 p = c->AnchoredPosition();
    // Update comes through here on idle frames too, so without this return listeners would run
    // when nothing moved.
    if (p.y == y) return;
    c->SetAnchoredPosition({p.x, y});
    onValueChanged.Invoke(c->AnchoredPosition());
}

float ScrollRect::VerticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return 1.0f;
    Vec2 range = ScrollRange();
    if (range.y - range.x <= 1e-4f) return 1.0f;
    // With a range of 0..200, y = 50 gives 1 - 50/200 = 0.75. The setter inverts this.
    return 1.0f - (c->AnchoredPosition().y - range.x) / (range.y - range.x);
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
    if (std::isnan(t)) {
        Log::Debug("ScrollRect::SetVerticalNormalizedPosition: not a number, position kept");
        return;
    }
    Vec2 range = ScrollRange();
    t = std::clamp(t, 0.0f, 1.0f);
    // A glide left running would carry the content away from the requested position.
    velocity = Vec2(0.0f);
    MoveContentTo(range.x + (1.0f - t) * (range.y - range.x));
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    dragging = true;
    velocity = Vec2(0.0f);
    // Measured from the press, so the content stays under the finger from the first pixel.
    pointerStart = eventData.pressPosition;
    if (RectTransform* c = content.Get()) {
        contentStart = c->AnchoredPosition();
        // Update's first speed sample then counts only movement made since the drag began.
        prevContentPosition = contentStart;
    }
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!c || !dragging) return;
    if (!vertical || !IsActiveAndEnabled()) {
        // Scrolling off: follow along so switching it on again does not jump.
        pointerStart = eventData.position;
        contentStart = c->AnchoredPosition();
        return;
    }
    const Canvas* canvas = c->GetCanvas();
    float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pointer positions are pixels and anchored positions are canvas units: at scale 2, a 30 pixel
    // drag moves the content 15 units.
    float dy = (eventData.position.y - pointerStart.y) / scale;
    MoveContentTo(contentStart.y + dy);
}

// The velocity is kept, as the next Update glides with it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    // A wheel move during a drag would be undone by the next OnDrag, which positions from
    // contentStart.
    if (!c || !vertical || dragging || !IsActiveAndEnabled()) return;
    velocity = Vec2(0.0f);
    MoveContentTo(c->AnchoredPosition().y - eventData.scrollDelta.y * scrollSensitivity);
}

void ScrollRect::OnDisable() {
    // Later drag events are ignored until a new OnBeginDrag.
    dragging = false;
    velocity = Vec2(0.0f);
}

void ScrollRect::Update() {
    RectTransform* c = content.Get();
    float dt = Time::DeltaTime();
    if (!c || dt <= 0.0f) return;
    Vec2 position = c->AnchoredPosition();
    if (!vertical) {
        velocity = Vec2(0.0f);
    } else if (dragging) {
        // Smoothed finger speed, so the glide after release matches the last strokes.
        Vec2 frameVelocity = (position - prevContentPosition) / dt;
        // The blend weight grows with frame time: 0.02 s takes 20% of the new sample, 0.1 s or
        // more takes all of it.
        velocity = glm::mix(velocity, frameVelocity, std::min(1.0f, dt * 10.0f));
        velocity.x = 0.0f;
    } else {
        if (inertia && std::abs(velocity.y) >= kStopSpeed) {
            // Raising the rate to dt makes the slowdown independent of frame rate: two half-second
            // frames multiply to the same factor as one full second.
            velocity *= std::pow(decelerationRate, dt);
            float target = position.y + velocity.y * dt;
            Vec2 range = ScrollRange();
            // Reaching a limit ends the glide, and clearing the speed before the move lets
            // listeners already read zero.
            if (target <= range.x || target >= range.y) velocity = Vec2(0.0f);
            MoveContentTo(target);
        } else {
            velocity = Vec2(0.0f);
            // Content that changed size keeps the view filled.
            MoveContentTo(position.y);
        }
        if (!inertia) velocity = Vec2(0.0f);
    }
    prevContentPosition = c->AnchoredPosition();
}

}  // namespace petri::engine
