/*
 * Measures the label with the measurer in use; width 0 (no wrapping, or no rectangle) lets lines
 * run on.
 */
#include "engine/ui/Text.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace petri::engine {

Vec2 Text::PreferredSize() const {
    float maxWidth = 0.0f;
    if (wrap)
        if (const RectTransform* rect = GetRectTransform()) maxWidth = rect->Size().x;
    return TextMeasurer::Get().Measure(text, font, fontSize, maxWidth);
}

}  // namespace petri::engine
