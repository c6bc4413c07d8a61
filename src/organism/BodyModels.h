#pragma once
// The body models of the four unit types, composed from generated meshes, and the colours
// units are drawn in.
//
// Every model has opaque parts (tinted with the unit's signal colour through its
// UnitItem) and glass-like parts (alpha at most 0.5) that keep their own colour, plus a
// looping "Swim" animation whose speed the organism ties to its energy. A model fits a
// sphere of diameter about 1 at scale 1, the size of a unit's collider before its own
// scale is applied.

#include <map>
#include <string>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/PairingRecords.h"
#include "engine/core/Math.h"

namespace petri::engine {
class Engine;
class Template;
}  // namespace petri::engine

namespace petri {

class BodyModels {
public:
    /// Registers every body-model template with `engine` and returns them per unit type,
    /// each list in unitIndex order (Bacteria: rod, coccus, spiral; Fungus: bud, hypha,
    /// sporangium; Virus: capsid, phage, filament; Cell: amoeba, ciliate, flagellate).
    /// Calling it again on the same engine returns the same templates. Main thread only.
    static std::vector<UnitModelPrefabs> Register(engine::Engine& engine);
    /// The same lists as a map, the form of DataCenter::unitModelInGame.
    static std::map<UnitType, std::vector<const engine::Template*>> ByType(engine::Engine& engine);
    /// Template names of one type's models, in unitIndex order.
    static std::vector<std::string> ModelNames(UnitType type);

    /// Seven signal colours that stay distinct for the common forms of colour blindness
    /// (a palette designed for it: orange, sky blue, bluish green, yellow, blue,
    /// vermilion, reddish purple), in UnitSignal order.
    static std::vector<SignalColorStruct> SignalColors();
    /// Tint of a poisoned or infected unit: a sickly olive, apart from every signal colour.
    static constexpr engine::Color kVirusColor{0.36f, 0.40f, 0.16f, 1.0f};

    /// Starting colour of the tinted parts before a unit's signal colour is applied.
    static constexpr engine::Color kBodyColor{0.82f, 0.84f, 0.86f, 1.0f};
    /// Turning rate of preview models, degrees per second.
    static constexpr int kRotateSpeed = 30;
    /// A model drawn smaller than this radius on screen (pixels) is drawn as one soft
    /// blob in its tint, shaped like its parts' box, instead of its parts.
    static constexpr float kStandInBelowPixels = 14.0f;
    /// How far a body's surface ripples as it swims (share of each part's radius).
    static constexpr float kWobble = 0.05f;
};

}  // namespace petri
