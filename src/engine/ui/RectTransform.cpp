/*
 * Resolves anchors, pivot and size delta, together with the base transform's position, rotation
 * and scale, into sizes, matrices and screen corners. Sizes and matrices are worked out anew on
 * each call by recursing through the parent rectangles up to the root, whose size is its own size
 * delta. Screen results multiply canvas units by the canvas's scale factor, and ScreenToLocal runs
 * the same path backwards for hit tests.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace petri::engine {
namespace {

glm::mat3 Translate(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are column-major, so the offset sits in the third column and moves points whose
    // third component is 1.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

Vec2 Apply(const glm::mat3& m, Vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// The root of a UI hierarchy: the topmost rectangle with rectangles all the way down.
const RectTransform* RootRect(const RectTransform* r) {
    while (RectTransform* up = r->ParentRect()) r = up;
    return r;
}

}  // namespace

void RectTransform::SetAnchoredPosition(Vec2 p) { SetLocalPosition({p.x, p.y, LocalPosition().z}); }

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (Vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Taken before either write, since OffsetMin reads both. With pivot 0.5, size delta 100 and
    // position 0, moving the minimum from -50 to -30 gives size delta 80 and position 10, so
    // OffsetMax stays 50.
    Vec2 change = v - OffsetMin();
    Change(sizeDelta, sizeDelta - change);
    SetAnchoredPosition(AnchoredPosition() + change * (Vec2(1.0f) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 change = v - OffsetMax();
    Change(sizeDelta, sizeDelta + change);
    SetAnchoredPosition(AnchoredPosition() + change * pivot);
}

// A plain Transform in between ends the chain: the rectangle below it counts as a root.
RectTransform* RectTransform::ParentRect() const { return KindCast<RectTransform>(Parent()); }

Vec2 RectTransform::Size() const {
    RectTransform* parentRect = ParentRect();
    if (!parentRect) {
        // A root canvas keeps its rectangle in line with its target before anyone reads it.
        if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) canvas->Refresh();
        return sizeDelta;
    }
    return SizeIn(parentRect->Size());
}

void RectTransform::SetSize(Vec2 size) {
    RectTransform* parentRect = ParentRect();
    Vec2 parentSize = parentRect ? parentRect->Size() : Vec2(0.0f);
    // Inverts SizeIn: for 300 under a 400 wide parent with anchors 0 and 1, the delta is -100.
    Change(sizeDelta, size - parentSize * (anchorMax - anchorMin));
}

UiRect RectTransform::LocalRect() const {
    Vec2 size = Size();
    Vec2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

UiRect RectTransform::LocalRectIn(Vec2 parentSize) const {
    Vec2 size = SizeIn(parentSize);
    Vec2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

glm::mat3 RectTransform::LocalToParent() const {
    RectTransform* parentRect = ParentRect();
    return LocalToParentIn(parentRect ? parentRect->LocalRect() : UiRect{});
}

glm::mat3 RectTransform::LocalToParentIn(const UiRect& pr) const {
    // The reference point lies between the anchors at the pivot's fraction: anchors 0 and 1, pivot
    // 0.25 and a parent spanning -200 to 200 give -100.
    Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    Vec2 reference = pr.Min() + pr.Size() * anchor;
    const float angle = InPlaneAngle(LocalRotation());
    float c = std::cos(angle);
    float s = std::sin(angle);
    glm::mat3 rs(1.0f);
    // Scale acts before rotation, both around the local origin, which is the pivot; the
    // translation comes last.
    rs[0] = glm::vec3(c * LocalScale().x, s * LocalScale().x, 0.0f);
    rs[1] = glm::vec3(-s * LocalScale().y, c * LocalScale().y, 0.0f);
    return Translate(reference + AnchoredPosition()) * rs;
}

glm::mat3 RectTransform::LocalToCanvas() const {
    RectTransform* parentRect = ParentRect();
    // The root's own position, rotation and scale do not enter the result.
    if (!parentRect) {
        // The root stands for the canvas: its lower-left corner is the canvas origin.
        return Translate(-LocalRect().Min());
    }
    return parentRect->LocalToCanvas() * LocalToParent();
}

Canvas* RectTransform::GetCanvas() const {
    return RootRect(this)->GetGameObject().GetComponent<Canvas>();
}

namespace {
float ScaleOf(const RectTransform& r) {
    const Canvas* canvas = r.GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}
}  // namespace

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
    UiRect r = LocalRect();
    glm::mat3 m = LocalToCanvas();
    float scale = ScaleOf(*this);
    std::array<Vec2, 4> corners = {
        Apply(m, {r.x, r.y}),
        Apply(m, {r.x, r.y + r.height}),
        Apply(m, {r.x + r.width, r.y + r.height}),
        Apply(m, {r.x + r.width, r.y}),
    };
    for (Vec2& c : corners) c *= scale;
    return corners;
}

namespace {
UiRect Bounds(const std::array<Vec2, 4>& corners) {
    // Starting from a corner, not zero, keeps the origin out of the bounds.
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

UiRect RectTransform::ScreenRect() const { return Bounds(ScreenCorners()); }

UiRect RectTransform::CanvasRect() const {
    UiRect r = ScreenRect();
    float scale = ScaleOf(*this);
    return {r.x / scale, r.y / scale, r.width / scale, r.height / scale};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    float scale = ScaleOf(*this);
    glm::mat3 m = LocalToCanvas();
    // A widget scaled to nothing has no inside; keep the point far away instead of NaN.
    if (std::abs(glm::determinant(m)) < 1e-12f) return Vec2(1e30f);
    // Undoes the steps of ScreenCorners in reverse: scale factor first, then the matrix.
    return Apply(glm::inverse(m), screenPoint / scale);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    // Testing in local space keeps a rotated rectangle exact, where ScreenRect would also take in
    // the empty corners around it.
    return LocalRect().Contains(ScreenToLocal(screenPoint));
}

}  // namespace petri::engine
