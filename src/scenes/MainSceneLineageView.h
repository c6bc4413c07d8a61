#pragma once
// The picked unit's line of descent: a view the size of the info panel, in its place.

namespace petri::engine {
class Transform;
}  // namespace petri::engine

namespace petri {

class LineageView;

/// Builds the view (hidden) under `parent`, `width` x `height` like the info panel it
/// stands in for.
LineageView* BuildLineageView(engine::Transform& parent, float width, float height);

}  // namespace petri
