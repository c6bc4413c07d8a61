/*
 * Turns the enumerations' key arrays into constant maps during static initialisation, and puts the
 * shared run state back to its starting values on request. The reset leaves those maps alone and
 * touches only the mutable statics declared in the header. Code such as DesignRules::Conform reads
 * these statics directly, so a reset shows at once to its readers.
 */
#include "domain/DataCenter.h"

namespace petri {

namespace {

// Builds an enumeration's key table from its EnumInfo; values without a key get no entry.
template <class E>
std::map<E, std::string> BuildKeyTable() {
    std::map<E, std::string> table;
    // The count comes from the names array, so keys needs as many entries. The cast relies on
    // numbering without gaps: for UnitType, i = 2 gives Virus with "unit_type_virus".
    for (int i = 0; i < EnumCount<E>(); ++i) {
        auto key = EnumInfo<E>::keys[static_cast<std::size_t>(i)];
        if (!key.empty()) table.emplace(static_cast<E>(i), std::string(key));
    }
    return table;
}

}  // namespace

// Defined in this one translation unit so they exist before main() and before any scene;
// nothing else is initialised statically from them.
const std::map<UnitType, std::string> DataCenter::LGKeys_unitType = BuildKeyTable<UnitType>();
const std::map<UnitSignal, std::string> DataCenter::LGKeys_smellType = BuildKeyTable<UnitSignal>();
const std::map<Interaction, std::string> DataCenter::LGKeys_attackType =
    BuildKeyTable<Interaction>();
const std::map<UnitMoveType, std::string> DataCenter::LGKeys_moveType =
    BuildKeyTable<UnitMoveType>();
const std::map<Messaging, std::string> DataCenter::LGKeys_messageType = BuildKeyTable<Messaging>();
const std::map<Nutrient, std::string> DataCenter::LGKeys_energyType = BuildKeyTable<Nutrient>();
const std::map<Reproduction, std::string> DataCenter::LGKeys_splitType =
    BuildKeyTable<Reproduction>();

// These values repeat the header's initialisers by hand, so a mutable field added there needs a
// line here too, or it keeps its old value across a reset.
void DataCenter::ResetToInitialValues() {
    gameStart = false;
    gameEnd = false;
    gamePause = false;
    maxUnitCount = 0;
    mutationRate = 0.0f;
    population = 0;
    sporeCount = 0;
    TypeCount.clear();
    TypeMutationCount.clear();
    mutationCount = 0;
    mutationSuccessCount = 0;
    AllAttackPoint = 0.0f;
    AllImmunity = 0.0f;
    AllUnitSize = 0.0f;
    AllMaturityAge = 0.0f;

    SelectedUnitProperty.Clear();
    SelectedLibraryItem.Clear();
    Env_Oxygen_Percent = 0.0f;
    Env_Heat_Percent = 0.0f;
    Env_Light = false;

    LightOn = false;
    CleanOn = false;
    HeatOn = false;
    SunOn = true;
    OxygenOn = true;
    getLight = false;
    getHeat = false;
    getChemical = false;

    // Until this table is filled again, DesignRules::Conform skips its colour rule.
    unitSignalColor.clear();
    virusColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    warningColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    LGFont.clear();
    // Drops only the pointers; the templates themselves are not deleted here.
    unitModelInGame.clear();
    deviceType = DeviceType::iphone;

    SystemLanguage.clear();
    language.clear();
    mLanguage = LanguageType::ChineseSimplified;
    currentLanguage = LanguageType::ChineseSimplified;

    versionKey = "LocalDataVersion";
    localVersion = 0;
    CloudUnitData.clear();
}

}  // namespace petri
