#pragma once
// Small drawing helpers of the designer's rows: the two-decimal number text, a choice
// button's label and language key, a button's colour, and a row's fill bar.

#include <map>
#include <string>

#include "engine/core/Math.h"

namespace petri::engine {
class Button;
class Text;
}  // namespace petri::engine

namespace petri {

/// The value with two decimals ("0.37").
std::string FormatFixed2(float value);

/// The label on a button's child 0, or null.
engine::Text* ButtonLabel(engine::Button* button);

/// Gives the button's label `text`, then, when `key` is not empty, hands the key to the
/// label's LGKey and redraws it in the current language (which keeps `text` when the
/// language table lacks the key).
void SetChoiceLabelKey(engine::Button* button, const std::string& text, const std::string& key);

/// The same with the key looked up in an enumeration's key table; a value without a key
/// leaves the label's key as it was.
template <class E>
void SetChoiceLabel(engine::Button* button, const std::string& text,
                    const std::map<E, std::string>& keys, E value) {
    auto it = keys.find(value);
    SetChoiceLabelKey(button, text, it == keys.end() ? std::string() : it->second);
}

/// The colour of the button's own image.
void SetButtonColour(engine::Button* button, engine::Color colour);

/// The fill amount of the bar at child `barChild` of the label's row (the label's parent).
void ShowRowBar(engine::Text* label, int barChild, float fill);

}  // namespace petri
