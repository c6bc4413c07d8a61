#pragma once
// The flat line meshes the dish's graphs draw: a strip of quads through a line's points.

#include <vector>

#include "engine/core/Math.h"

namespace petri::engine {
class Mesh;
}

namespace petri {

/// Rebuilds `mesh` as a strip of width `width` through `points` (each in the plot's 0..1
/// square, placed on a plot of `size` centred on the origin). A point with a coordinate
/// that is not a number breaks the line there: no segment reaches it, so a series with
/// nothing to show for a while shows a gap.
void BuildGraphStrip(engine::Mesh& mesh, const std::vector<engine::Vec2>& points,
                     engine::Vec2 size, float width);

}  // namespace petri
