/*
 * Holds the view as a zoom and a centre that depend on each other: the closer the zoom, the
 * further the centre may stray from the dish's middle. ZoomAbout, Pan, CentreOn and SetZoom
 * therefore end in Clamp, while Home sets a pair that needs no clamping.
 */
#include "simulation/DishView.h"

#include <algorithm>
#include <cmath>

namespace petri {

DishView::DishView(const DishViewLimits& l) : limits(l) {
    // std::clamp needs an upper bound no lower than its lower one, which is 1 wherever the zoom is
    // clamped.
    limits.maxZoom = std::max(limits.maxZoom, 1.0f);
    limits.homeHalfHeight = std::max(limits.homeHalfHeight, 1e-3f);
    limits.dishRadius = std::max(limits.dishRadius, 0.0f);
}

bool DishView::AtHome() const { return zoom <= 1.0f && centre == engine::Vec2(0.0f); }

float DishView::PanReach(float z) const {
    // With a radius of 8.8, zoom 1 gives 0, zoom 1.25 gives 0.4 of it (3.52), and zoom 2 or more
    // the full 8.8.
    return limits.dishRadius * std::clamp(2.0f * (1.0f - 1.0f / std::max(z, 1.0f)), 0.0f, 1.0f);
}

void DishView::ZoomAbout(engine::Vec2 anchor, float factor) {
    if (!(factor > 0.0f) || !std::isfinite(factor)) return;
    const float before = zoom;
    zoom = std::clamp(zoom * factor, 1.0f, limits.maxZoom);
    // The anchor's offset from the centre shrinks by the zoom's growth, so the anchor
    // lands on the same pixel.
    centre = anchor + (centre - anchor) * (before / zoom);
    Clamp();
}

void DishView::Pan(engine::Vec2 delta) {
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) return;
    centre += delta;
    Clamp();
}

void DishView::CentreOn(engine::Vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    centre = point;
    Clamp();
}

void DishView::SetZoom(float value) {
    if (!std::isfinite(value)) return;
    zoom = std::clamp(value, 1.0f, limits.maxZoom);
    Clamp();
}

void DishView::Home() {
    zoom = 1.0f;
    centre = engine::Vec2(0.0f);
}

void DishView::Clamp() {
    const float reach = PanReach(zoom);
    const float r = glm::length(centre);
    if (reach <= 0.0f) {
        centre = engine::Vec2(0.0f);
    } else if (r > reach) {
        centre *= reach / r;
    }
}

}  // namespace petri
