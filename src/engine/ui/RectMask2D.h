#pragma once
// Clips the objects below it to its rectangle, for drawing and for hit tests.

#include "engine/core/Component.h"

namespace petri::engine {

/// Everything below this object is drawn only inside its rectangle, and a pointer
/// outside the rectangle does not hit it (rows scrolled out of a list cannot be pressed).
/// Clipping uses the axis-aligned screen bounds; nested masks intersect.
class RectMask2D : public Component {
    PETRI_COMPONENT_KIND(RectMask2D, Component, kind::RectMask2D)
};

}  // namespace petri::engine
