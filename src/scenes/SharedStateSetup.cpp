#include "scenes/SharedStateSetup.h"

#include "domain/DataCenter.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "localisation/LanguageManager.h"
#include "organism/BodyModels.h"

namespace petri {

const std::vector<LanguageFontStruct>& DefaultLanguageFonts() {
    static const std::vector<LanguageFontStruct> fonts = {
        {LanguageType::ChineseSimplified, "NotoSansCJK-SC"},
        {LanguageType::ChineseTraditional, "NotoSansCJK-TC"},
        {LanguageType::Korean, "NotoSansCJK-KR"},
        {LanguageType::Japanese, "NotoSansCJK-JP"},
        {LanguageType::English, "NotoSans"},
    };
    return fonts;
}

void DecideDeviceType() {
    const int height = engine::Device::ScreenHeight();
    if (height <= 0) return;
    const float aspect =
        static_cast<float>(engine::Device::ScreenWidth()) / static_cast<float>(height);
    if (aspect > 0.7f) {
        DataCenter::deviceType = DeviceType::ipad;
    } else if (aspect > 0.5f) {
        DataCenter::deviceType = DeviceType::iphone;
    } else if (aspect > 0.4f) {
        DataCenter::deviceType = DeviceType::iphonex;
    }
}

void SetUpSharedState(engine::Engine& engine) {
    DecideDeviceType();
    DataCenter::unitSignalColor.clear();
    for (const auto& s : BodyModels::SignalColors())
        DataCenter::unitSignalColor[s.signal] = s.color;
    DataCenter::virusColor = BodyModels::kVirusColor;
    DataCenter::warningColor = {0.9f, 0.2f, 0.2f, 1.0f};
    DataCenter::LGFont.clear();
    for (const auto& f : DefaultLanguageFonts()) DataCenter::LGFont[f.language] = f.font;

    DataCenter::unitModelInGame.clear();
    for (const UnitModelPrefabs& prefabs : BodyModels::Register(engine))
        DataCenter::unitModelInGame[prefabs.unitType] = prefabs.unitPrefabsList;

    DataCenter::SelectedUnitProperty.Clear();
    DataCenter::SelectedLibraryItem.Clear();
    LanguageManager::LoadCurrentLanguage();
    LanguageManager::LoadLanguages();
}

}  // namespace petri
