#pragma once
// Which of a mesh's lighter forms a drawn item uses, from how large it is on screen.

#include <memory>

#include "engine/render/DrawList.h"

namespace petri::engine {

class Camera;
class Mesh;

/// The detail chosen for each item of one camera's pass. A mesh drawn smaller than
/// `kCoarseBelow` pixels (radius on screen) steps down its chain of lighter versions
/// (Mesh::coarser), two steps when it is smaller than half that; a ball smaller than
/// `kCardBelow` becomes one impostor card that the renderer shades as the same ball; so
/// does a translucent, smooth, untextured ball (a bubble) at any size, the renderer
/// placing the card at the ball's front.
/// Items that draw only a range of their mesh keep it (a lighter mesh has other ranges).
class LevelOfDetail {
public:
    static constexpr float kCoarseBelow = 12.0f;
    static constexpr float kCardBelow = 6.0f;

    /// For `camera` drawing into a target `pixelHeight` high.
    LevelOfDetail(const Camera& camera, int pixelHeight);

    /// Swaps `item`'s mesh (and for a card, its matrix) for the form its size asks for.
    void Apply(DrawItem& item) const;

    /// True for an item whose ball is drawn as a card however large it is on screen.
    static bool CardAtAnySize(const DrawItem& item);

private:
    float pixelsPerUnit;
    bool perspective;
    std::shared_ptr<const Mesh> card;
};

}  // namespace petri::engine
