/*
 * Turns any fill amount into a 0..1 share; clamp alone would keep NaN.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace petri::engine {

void Image::SetFillAmount(float amount) {
    Change(fillAmount, std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f));
    Change(type, Type::Filled);
}

}  // namespace petri::engine
