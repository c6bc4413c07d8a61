#pragma once
// The state both scenes share: run flags and counters, the designs and environment chosen
// for a run, the tool flags, the trait bounds, and the lookup tables the library scene
// builds for everyone.
//
// Every field is a static: one copy per process, alive before the first scene and across
// scene changes. Access is direct (`DataCenter::population += 1`). Only the main thread
// touches it. Tables that the scenes create at their start begin here as empty tables, so
// reading one before its scene has run finds nothing instead of failing.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "domain/Enumerations.h"
#include "domain/OrderedMap.h"
#include "domain/PairingRecords.h"
#include "domain/UnitProperty.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace petri {

class LibraryItem;

struct DataCenter {
    // --- Run state and counters -------------------------------------------------------
    static inline bool gameStart = false;
    static inline bool gameEnd = false;
    static inline bool gamePause = false;
    /// Population cap, copied from the simulation scene's setting at simulation start.
    static inline std::int32_t maxUnitCount = 0;
    static inline float mutationRate = 0.0f;
    /// Live units; never below 0.
    static inline std::int32_t population = 0;
    /// Active spores; never below 0.
    static inline std::int32_t sporeCount = 0;
    /// Live units per design id; an entry never goes below 0.
    static inline std::map<std::string, std::int32_t> TypeCount;
    /// Successful mutations per (parent) design id.
    static inline std::map<std::string, std::int32_t> TypeMutationCount;
    static inline std::int32_t mutationCount = 0;
    static inline std::int32_t mutationSuccessCount = 0;
    static inline float AllAttackPoint = 0.0f;
    static inline float AllImmunity = 0.0f;
    static inline float AllUnitSize = 0.0f;
    static inline float AllMaturityAge = 0.0f;

    // --- Designs and environment chosen in the library --------------------------------
    /// At most 4 designs, walked in the order they were picked.
    static inline OrderedMap<std::string, UnitProperty> SelectedUnitProperty;
    /// The library item of each selected design, alongside SelectedUnitProperty.
    static inline OrderedMap<std::string, engine::Handle<LibraryItem>> SelectedLibraryItem;
    /// 0..1.
    static inline float Env_Oxygen_Percent = 0.0f;
    /// 0..1.
    static inline float Env_Heat_Percent = 0.0f;
    static inline bool Env_Light = false;

    // --- Tool flags (at most one of LightOn, CleanOn, HeatOn) -------------------------
    static inline bool LightOn = false;
    static inline bool CleanOn = false;
    static inline bool HeatOn = false;
    static inline bool SunOn = true;
    static inline bool OxygenOn = true;
    /// The light target is held on the dish.
    static inline bool getLight = false;
    /// The heat target is held on the dish.
    static inline bool getHeat = false;
    /// The chemistry target is active; nothing in a run raises it.
    static inline bool getChemical = false;

    // --- Trait bounds (fixed) ----------------------------------------------------------
    static constexpr float minHealthPoint = 0.0f;
    static constexpr float maxHealthPoint = 100.0f;
    static constexpr float minEnergy = 0.0f;
    static constexpr float maxEnergy = 100.0f;
    static constexpr float minAttackPoint = 10.0f;
    static constexpr float maxAttackPoint = 100.0f;
    static constexpr float minPoisoningPoint = 10.0f;
    static constexpr float maxPoisoningPoint = 50.0f;
    static constexpr float minPoisoningTime = 2.0f;
    static constexpr float maxPoisoningTime = 10.0f;
    static constexpr float minImmunity = 0.0f;
    static constexpr float maxImmunity = 100.0f;
    static constexpr float minUnitSize = 0.1f;
    static constexpr float maxUnitSize = 1.0f;
    static constexpr float minMetabolism = 1.0f;
    static constexpr float maxMetabolism = 10.0f;
    static constexpr float minMaturityAge = 5.0f;
    static constexpr float maxMaturityAge = 20.0f;
    static constexpr float minWeakness = 1.0f;
    static constexpr float maxWeakness = 5.0f;
    static constexpr float minSpeed = 1.0f;
    static constexpr float maxSpeed = 10.0f;

    // --- Lookup tables built by the library scene at its start ------------------------
    static inline std::map<UnitSignal, engine::Color> unitSignalColor;
    /// Tint of a poisoned or infected unit.
    static inline engine::Color virusColor{0.0f, 0.0f, 0.0f, 0.0f};
    static inline engine::Color warningColor{0.0f, 0.0f, 0.0f, 0.0f};
    static inline std::map<LanguageType, FontId> LGFont;
    /// Body-model templates per unit type; a unit's model is entry unitIndex.
    static inline std::map<UnitType, std::vector<const engine::Template*>> unitModelInGame;
    static inline DeviceType deviceType = DeviceType::iphone;

    // --- Language state ----------------------------------------------------------------
    /// The five language roots in enumeration order.
    static inline std::vector<std::string> SystemLanguage;
    /// The loaded language table: key -> text.
    static inline std::unordered_map<std::string, std::string> language;
    /// The chosen language.
    static inline LanguageType mLanguage = LanguageType::ChineseSimplified;
    /// The language whose table is loaded.
    static inline LanguageType currentLanguage = LanguageType::ChineseSimplified;

    // --- Language keys of the enumerations (fixed; built before any scene) -------------
    // Readers test that a key exists before using it.
    static const std::map<UnitType, std::string> LGKeys_unitType;
    static const std::map<UnitSignal, std::string> LGKeys_smellType;  // empty
    static const std::map<Interaction, std::string> LGKeys_attackType;
    static const std::map<UnitMoveType, std::string> LGKeys_moveType;
    static const std::map<Messaging, std::string> LGKeys_messageType;
    static const std::map<Nutrient, std::string> LGKeys_energyType;
    static const std::map<Reproduction, std::string> LGKeys_splitType;

    // --- Data-version bookkeeping ------------------------------------------------------
    /// Preference key of the local data version (shared by the library loader and the
    /// designer).
    static inline std::string versionKey = "LocalDataVersion";
    /// Local data version: above 0 once the default designs were installed; every save,
    /// edit or delete adds 1.
    static inline std::int32_t localVersion = 0;
    /// Unit text of each loaded design, by id.
    static inline std::map<std::string, std::string> CloudUnitData;

    /// Puts every mutable field back to its process-start value. The game never needs
    /// this (scenes reset what they own); tests call it to start from a clean process.
    static void ResetToInitialValues();
};

}  // namespace petri
