#pragma once
// One row of the population list: a design's name, its live and mutation counts, and a
// bar for its share of the dish.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace petri::engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace petri::engine

namespace petri {

class UnitStateInfo : public engine::Component {
public:
    engine::Handle<engine::Image> nameImage;
    /// A swatch in the colour the design's organisms wear (its smell signal's colour).
    engine::Handle<engine::Image> swatch;
    engine::Handle<engine::RectTransform> bar;
    engine::Handle<engine::Text> unit_name;
    engine::Handle<engine::Text> count_mutation;
    engine::Handle<engine::Text> count_unit;
    engine::Handle<engine::CanvasGroup> canvas;
    /// "leading": shown on the row of the design with the most live units.
    engine::Handle<engine::Text> leadingMark;

    /// Full width of the bar at a share of 1, in canvas units, and its height.
    static constexpr float kBarWidth = 500.0f;
    static constexpr float kBarHeight = 7.0f;

    /// Shows the counts; the bar is the design's share of the cap (one design chosen) or
    /// of the living units (several), and an empty design's row is dimmed.
    void SetUnitState(const std::string& name, std::int32_t mutationCount, std::int32_t unitCount);
    /// Colours the swatch, so the row shows which organisms in the dish are its own.
    void SetDesignColor(const engine::Color& color);
    /// Shows or hides the leading mark.
    void SetLeading(bool value);
};

}  // namespace petri
