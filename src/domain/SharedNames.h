#pragma once
// Names and layers that the scenes give their objects and the organisms recognise on
// contact. Defined once here so a renamed object can never drift apart from its reader.

#include <string_view>

namespace petri {

struct SharedNames {
    // ---- scenes ----
    static constexpr std::string_view LibraryScene = "Library";
    static constexpr std::string_view MainScene = "Main";

    // ---- objects of the dish that units react to ----
    /// Every solid part of the dish's boundary.
    static constexpr std::string_view Wall = "Wall";
    /// The trigger volume that holds the dish; a unit leaving it has left play.
    static constexpr std::string_view SafeArea = "SafeArea";
    /// The light's solid lamp.
    static constexpr std::string_view LightSphere = "LightSphere";
    /// The light's lit zone, which throws light-shy units back.
    static constexpr std::string_view DarkSphere = "DarkSphere";
    /// The cleaning zone.
    static constexpr std::string_view Clean = "Clean";
    /// Part of every spore's object name.
    static constexpr std::string_view SporeTag = "unitSpore";

    // ---- physics layers ----
    /// Layer of the units: the smell search and the picking ray look there.
    static constexpr int unitLayer = 1;
};

}  // namespace petri
