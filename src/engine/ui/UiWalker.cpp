/*
 * Walks a canvas's tree of rectangles depth first and hands each enabled graphic to a callback,
 * with the state gathered from the objects above it. WalkCanvas sets up scale and origin at the
 * root. Walk then passes the state by value, so opacity, clipping and placement flow down a branch
 * without touching its siblings, while the depth counter is shared by reference and grows across
 * the whole canvas.
 */
#include "engine/ui/UiWalker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace petri::engine {
namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not overlap give a zero size, not a negative one: spans 0..10 and 20..30
    // yield x0 = 20 and x1 = 10, so the width is 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(RectTransform& node, UiWalkState state, const glm::mat3& toCanvas, const UiRect& rect,
          const std::function<void(Graphic&, const UiWalkState&)>& visit, int& depth) {
    GameObject& object = node.GetGameObject();
    if (!object.IsActiveSelf() || object.IsBeingDestroyed()) return;
    state.toCanvas = toCanvas;
    state.rect = rect;

    bool masked = false;
    for (const auto& c : object.Components()) {
        Component* component = c.get();
        if (component->IsBeingDestroyed() || !component->IsEnabled()) continue;
        if (auto* group = KindCast<CanvasGroup>(component)) {
            // The reset drops what came from above, then the group's own values apply: with 0.5
            // inherited and 0.8 here, alpha is 0.8 instead of 0.4.
            if (group->IgnoreParentGroups()) {
                state.alpha = 1.0f;
                state.blocksRaycasts = true;
                state.interactable = true;
            }
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            state.interactable = state.interactable && group->Interactable();
        } else if (KindCast<RectMask2D>(component)) {
            masked = true;
        }
    }
    // A second pass, because a group may stand after the graphic among the components and must
    // still affect it.
    for (const auto& c : object.Components()) {
        auto* graphic = KindCast<Graphic>(c.get());
        if (!graphic || graphic->IsBeingDestroyed() || !graphic->IsEnabled()) continue;
        state.depth = depth++;
        visit(*graphic, state);
    }
    // The mask clips what is below it, not its own graphic.
    if (masked) {
        // The clip is the upright box around the corners, so a turned mask clips to its bounding
        // box, not its outline.
        std::array<Vec2, 4> corners = state.Corners();
        Vec2 lo = corners[0];
        Vec2 hi = corners[0];
        for (const Vec2& p : corners) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        UiRect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (Transform* child : node.Children()) {
        auto* childRect = KindCast<RectTransform>(child);
        if (!childRect) continue;
        Walk(*childRect, state, toCanvas * childRect->LocalToParentIn(rect),
             childRect->LocalRectIn(rect.Size()), visit, depth);
    }
}

}  // namespace

void WalkCanvas(const Canvas& canvas,
                const std::function<void(Graphic&, const UiWalkState&)>& visit) {
    auto* root = KindCast<RectTransform>(&canvas.GetTransform());
    if (!root) return;
    UiWalkState state;
    state.scale = canvas.ScaleFactor();
    UiRect rect = root->LocalRect();
    glm::mat3 toCanvas(1.0f);
    // Moves the root's lower-left corner to (0, 0): a rect starting at (-540, -960) gets a shift
    // of (540, 960).
    toCanvas[2] = glm::vec3(-rect.x, -rect.y, 1.0f);
    int depth = 0;
    Walk(*root, state, toCanvas, rect, visit, depth);
}

std::array<Vec2, 4> UiWalkState::Corners() const {
    auto at = [&](float x, float y) {
        glm::vec3 p = toCanvas * glm::vec3(x, y, 1.0f);
        return Vec2(p.x, p.y) * scale;
    };
    return {at(rect.x, rect.y), at(rect.x, rect.y + rect.height),
            at(rect.x + rect.width, rect.y + rect.height), at(rect.x + rect.width, rect.y)};
}

bool UiWalkState::Contains(Vec2 point) const {
    // A matrix flattened to no area has no inverse, and the scale is divided by below; both cases
    // count as a miss.
    if (std::abs(glm::determinant(toCanvas)) < 1e-12f || scale <= 0.0f) return false;
    glm::vec3 local = glm::inverse(toCanvas) * glm::vec3(point / scale, 1.0f);
    return rect.Contains({local.x, local.y});
}

}  // namespace petri::engine
