/*
 * Runs the library scene: it builds the grid of cards from the stored designs, opens the designer
 * and the environment panel over it, handles selection mode and hands the settings to the run.
 * Awake publishes Instance, which cards and callbacks use to reach the manager; Start wires the
 * controls and then calls InitialLibrary, which fills the shared tables, builds the model
 * carousels, sizes the render view and prepares the index before it loads designs. LoadUnit goes
 * from index names to paths, records and cards, adding only what is not known yet, so it can be
 * called again. Selected designs travel through DataCenter's tables, which the cards fill and the
 * handlers here copy or clear.
 */
#include "library/LibraryManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_set>

#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AppFolders.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/FileWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "library/DesignImport.h"
#include "library/LibraryItem.h"
#include "library/LibraryStart.h"
#include "library/MicroSetting.h"
#include "library/UnitDataManager.h"
#include "library/XmlService.h"
#include "localisation/LanguageManager.h"

namespace petri {

using engine::GameObject;

namespace {

constexpr float kEnvTweenSeconds = 0.1f;
constexpr float kEnvClosedHeight = 0.4f;
constexpr float kSlideSeconds = 0.2f;

// The label is found by position, as the child at index 3, so reordering a slider's children in
// the scene breaks it. Without a Text there the result is null and CheckSliderChange writes
// nothing.
engine::Text* SliderLabel(engine::Slider& slider) {
    engine::Transform* child = slider.GetTransform().GetChild(3);
    return child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}

}  // namespace

void LibraryManager::Awake() {
    Instance = this;
    // Must come before the match is chosen, since that reads DataCenter::deviceType.
    LibraryStart::DecideDeviceType();
    const float match = DataCenter::deviceType == DeviceType::iphone ? 0.0f : 1.0f;
    for (const auto& canvas : {canvas_library, canvas_lib_render}) {
        if (!canvas) continue;
        if (auto* scaler = canvas->GetGameObject().GetComponent<engine::CanvasScaler>())
            scaler->SetMatchWidthOrHeight(match);
    }
}

void LibraryManager::OnDestroy() {
    // If another manager has already taken Instance, destroying this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void LibraryManager::Start() {
    const std::pair<engine::Handle<engine::Button>&, void (LibraryManager::*)()> wiring[] = {
        {BTN_Add, &LibraryManager::Event_Click_Add},
        {BTN_Main, &LibraryManager::Event_Click_Main},
        {BTN_Select, &LibraryManager::Event_Click_Select},
        {BTN_Env, &LibraryManager::Event_Click_Env},
        {BTN_Play, &LibraryManager::Event_Click_Play},
        {BTN_Cancel, &LibraryManager::Event_Click_Cancel},
        {BTN_Setting, &LibraryManager::Event_Click_Setting},
        {BTN_Restore, &LibraryManager::Event_Click_Restore},
        {BTN_EnvClose, &LibraryManager::Event_Click_EnvClose},
    };
    // The handler is copied into the lambda because the wiring table is gone once Start returns,
    // long before a click arrives.
    for (const auto& [button, handler] : wiring)
        if (button) button->onClick.AddListener([this, h = handler] { (this->*h)(); });
    for (const auto& [cap, toggle] : populationCapChoices) {
        if (!toggle) continue;
        // The choice that is on in the scene gives the starting cap; if several are on, the last
        // one in the list wins.
        if (toggle->IsOn()) populationCap = cap;
        toggle->onValueChanged.AddListener(
            [this, value = cap](bool on) { ChoosePopulationCap(value, on); });
    }
    for (auto* slider : {slider_Oxygen.Get(), slider_Heat.Get()}) {
        if (!slider) continue;
        slider->onValueChanged.AddListener([this, slider](float) { CheckSliderChange(*slider); });
    }
    InitialLibrary();
}

// The order of the steps matters. Languages load before any step that may show a notice, the
// shared tables are filled before cards look up their signal colours, and the index is prepared
// before LoadUnit reads it.
void LibraryManager::InitialLibrary() {
    LanguageManager::LoadCurrentLanguage();
    LanguageManager::LoadLanguages();

    DefaultDataPath = "DefaultUnitData";
    UnitDataPath = engine::AppFolders::PrivateDataFolder();
    XmlConfigPath = UnitDataManager::IndexPath(UnitDataPath);

    SharedTables tables;
    tables.virusColor = virusColor;
    tables.warningColor = warningColor;
    tables.signalColors = signalColorStruct;
    tables.fonts = languageFontStruct;
    tables.models = unitModelPrefabs;
    LibraryStart::FillSharedState(tables);

    UnitPathName.clear();
    unitPropertyDic.clear();
    unitTypeModeStructListDic.clear();
    currentModelList.clear();
    currentUnitList.clear();
    currentUnitID.clear();

    // Model carousels: every model template of a type, 4 units apart under its root.
    for (std::size_t i = 0; i < unitModelPrefabs.size() && i < unitTypeModeStructList.size(); ++i) {
        // Templates and carousels are paired by position, not by type, so both lists must be kept
        // in the same order. A carousel that already has models is left as it is, which prevents a
        // second set of copies.
        UnitTypeModelStruct& carousel = unitTypeModeStructList[i];
        if (!carousel.unitModelList.empty() || !carousel.unitModelRoot) continue;
        const auto& templates = unitModelPrefabs[i].unitPrefabsList;
        for (std::size_t k = 0; k < templates.size(); ++k) {
            if (!templates[k]) continue;
            GameObject* model =
                engine::Instantiate(*templates[k], &carousel.unitModelRoot->GetTransform());
            model->GetTransform().SetLocalPosition(
                engine::Vec3(UnitCreatingPanel::kModelSpacing * static_cast<float>(k), 0, 0));
            carousel.unitModelList.emplace_back(model);
        }
    }
    // The dictionary holds copies of the carousels, so it is filled only after their models exist;
    // filled earlier, ModelFor would find empty lists.
    for (const UnitTypeModelStruct& carousel : unitTypeModeStructList)
        unitTypeModeStructListDic.emplace(carousel.unitType, carousel);

    if (EnvironmentPanel) EnvironmentPanel->SetActive(false);
    if (LibraryPanel) LibraryPanel->SetActive(true);
    SetShown(BTN_Play, false);
    SetShown(BTN_Cancel, false);
    SetShown(BTN_Restore, false);
    // The listeners only fire on a change, so the labels get their first text here.
    if (slider_Heat) CheckSliderChange(*slider_Heat);
    if (slider_Oxygen) CheckSliderChange(*slider_Oxygen);

    if (DataCenter::deviceType == DeviceType::iphone) {
        if (HeadArea)
            if (auto* rect = HeadArea->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(engine::Vec2(0.0f));
        if (rawImage_lib)
            rawImage_lib->GetRectTransform()->SetOffsetMax(engine::Vec2(0.0f, -256.0f));
    }

    // The render view: a texture as wide as the screen, shaped like the view. The grid
    // in it is centred: its block is its columns of cards and the gaps between them.
    engine::GridLayoutGroup* grid =
        UnitParent ? UnitParent->GetGameObject().GetComponent<engine::GridLayoutGroup>() : nullptr;
    const int columns = grid ? std::max(1, grid->ColumnCount()) : 1;
    // Four columns of 200 with gaps of 20 make a block of 4 * 200 + 3 * 20 = 860.
    const float block = grid ? static_cast<float>(columns) * grid->CellSize().x +
                                   static_cast<float>(columns - 1) * grid->Spacing().x
                             : 0.0f;
    float gridWidth = 0.0f;
    if (rawImage_lib) {
        const engine::Vec2 view = rawImage_lib->GetRectTransform()->Size();
        // The canvas is as wide as the view, or wider when the cards and their margins need it. A
        // block of 860 with margins of 20 in a view of 800 gives 900.
        gridWidth = std::max(view.x, block + 2.0f * minGridMargin);
        const int screenWidth = std::max(1, engine::Device::ScreenWidth());
        // The height keeps the view's proportions: a view of 390 by 600 on a screen 1170 pixels
        // wide gives 600 * 1170 / 390 = 1800. A view without width gets height 1 instead of a
        // division by zero.
        const int height =
            view.x > 0.0f
                ? std::max(1, static_cast<int>(view.y * static_cast<float>(screenWidth) / view.x))
                : 1;
        auto texture = engine::RenderTexture::Create(screenWidth, height);
        if (camera_lib_render) camera_lib_render->targetTexture = texture;
        rawImage_lib->SetTexture(texture.get());
        if (canvas_lib_render) {
            canvas_lib_render->SetTargetTexture(texture.get());
            // Makes gridWidth canvas units fill the texture's width: 1170 pixels over 900 units is
            // a factor of 1.3, so a block too wide for the view is drawn smaller instead of cut
            // off.
            if (gridWidth > 0.0f)
                canvas_lib_render->SetScaleFactor(static_cast<float>(screenWidth) / gridWidth);
        }
    }
    // Half of what the block leaves free goes to its left, cut to a whole unit: (900 - 860) / 2 =
    // 20.
    if (grid) grid->SetPaddingLeft(static_cast<float>(static_cast<int>((gridWidth - block) * 0.5f)));

    // Restoring is offered only when the index was newly made, as unit files from before can then
    // lack an entry. LoadUnit follows, so the grid shows the index as these steps left it.
    const bool freshIndex = PrepareIndex();
    LibraryStart::SeedDefaultDesigns(XmlConfigPath, UnitDataPath);
    if (freshIndex) OfferRestore();
    LoadUnit();
    LanguageManager::UpdateLanguageText(LanguageText);
}

// Makes sure there is an index to read. The result is true only when none existed and one was
// created; after a rebuild it is false, because the unit files have then been registered here and
// there is nothing to offer.
bool LibraryManager::PrepareIndex() {
    if (!XmlService::ExistsFile(XmlConfigPath)) {
        // A folder the game may not write to (or a non-file in the index's place) must not
        // stop the game: the player still gets the library, and is told saving will fail.
        try {
            XmlService::CreateXML(XmlConfigPath);
        } catch (const std::exception& e) {
            engine::Log::Debug(std::string("library index not created: ") + e.what());
            ShowNotice(LanguageManager::TextOr(
                "library_index_unwritable",
                "The library cannot be saved in its folder; designs made now may not be kept. "
                "See the log."));
            return false;
        }
        return true;
    }
    try {
        // The names are not used; reading them is the test, and an exception means the index has
        // to be rebuilt.
        XmlService::ReadNodeName(XmlConfigPath);
        return false;
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("library index unreadable: ") + e.what());
    }
    // The player's index is kept under another name, never overwritten, and a new one is
    // made from the unit files in the folder, so no stored design is lost.
    try {
        const std::string kept = engine::FileWriter::MoveAside(XmlConfigPath, "unreadable");
        engine::Log::Debug("library index kept as " + kept);
        XmlService::CreateXML(XmlConfigPath);
        // The last argument is the file name without its first five characters. A shorter name
        // would make substr throw and end the rebuild in the catch below.
        for (const std::string& name : LibraryStart::UnitFilesIn(UnitDataPath))
            UnitDataManager::RegistUnitInXml(XmlConfigPath, name, name.substr(5));
        ShowNotice(LanguageManager::TextOr(
            "library_index_rebuilt",
            "The library index could not be read; it was rebuilt from your designs."));
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("library index not rebuilt: ") + e.what());
        ShowNotice("The library index cannot be read or rebuilt; see the log.");
    }
    return false;
}

void LibraryManager::OfferRestore() {
    try {
        unindexedFiles = LibraryStart::UnindexedUnitFiles(XmlConfigPath, UnitDataPath);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("library index not read: ") + e.what());
        unindexedFiles.clear();
    }
    if (unindexedFiles.empty()) return;
    const std::size_t n = unindexedFiles.size();
    std::string text = n == 1 ? LanguageManager::TextOr("library_unindexed_one",
                                                        "1 design was found without an index entry.")
                              : LanguageManager::TextOr("library_unindexed_many",
                                                        "{0} designs were found without an index entry.");
    // The text takes the count at its {0}, so 3 gives "3 designs were found without an index
    // entry."; a translation without the mark is shown unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    engine::Log::Debug(fmt::format("library: {} unit files have no index entry", n));
    ShowNotice(text);
    // Nothing is registered yet: unindexedFiles keeps the names until the player presses Restore.
    SetShown(BTN_Restore, true);
}

void LibraryManager::Event_Click_Restore() {
    // Hidden before the work starts, so the same files cannot be registered by a second press.
    SetShown(BTN_Restore, false);
    // Registered as any new design is, oldest first, so the cards come back in the order
    // the designs were made.
    try {
        for (const std::string& name : unindexedFiles)
            UnitDataManager::RegistUnitInXml(XmlConfigPath, name, name.substr(5));
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("library: designs not restored: ") + e.what());
        ShowNotice(LanguageManager::TextOr("library_restore_failed",
                                           "The designs could not be restored; see the log."));
        // Names registered before the failure are in the index already, so their cards are still
        // loaded.
        LoadUnit();
        return;
    }
    unindexedFiles.clear();
    if (noticeText) noticeText->GetGameObject().SetActive(false);
    LoadUnit();
}

void LibraryManager::ShowPassingNotice(const std::string& text, float seconds) {
    ShowNotice(text);
    // An earlier wait must end first, or it would hide the new text too soon. If a second notice
    // of 2.5 seconds came 2 seconds after the first, it would vanish after half a second.
    if (noticeWait) StopCoroutine(noticeWait);
    noticeWait = StartCoroutine(HideNoticeAfter(seconds));
}

engine::Routine LibraryManager::HideNoticeAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Zero means no wait is running, so the next notice does not try to stop a finished routine.
    noticeWait = 0;
    if (noticeText) noticeText->GetGameObject().SetActive(false);
}

void LibraryManager::ScrollToItem(const std::string& id) {
    if (!UnitParent) return;
    auto* grid = UnitParent->GetGameObject().GetComponent<engine::GridLayoutGroup>();
    auto* content = dynamic_cast<engine::RectTransform*>(UnitParent.Get());
    engine::Transform* scrollTransform = UnitParent->Parent();
    auto* scroll = scrollTransform ? scrollTransform->GetGameObject().GetComponent<engine::ScrollRect>() : nullptr;
    if (!grid || !content || !scroll) return;
    // The card's place in the grid: cards that are shown, in sibling order.
    int place = 0;
    bool found = false;
    for (engine::Transform* child : content->Children()) {
        engine::GameObject& object = child->GetGameObject();
        // Hidden cards and cards about to be destroyed are not counted, since each would push the
        // wanted card's place one cell too far.
        if (!object.IsActiveSelf() || object.IsBeingDestroyed()) continue;
        const LibraryItem* item = object.GetComponent<LibraryItem>();
        if (item && item->GetUnitID() == id) {
            found = true;
            break;
        }
        ++place;
    }
    if (!found) return;
    // A card added just now may not be laid out yet; the cell offset and the content's height
    // below need the current layout.
    grid->LayoutNow();
    const engine::RectTransform* view = scroll->Viewport();
    const float viewHeight = view ? view->Size().y : 0.0f;
    const float cardMiddle = grid->CellOffset(place).y + grid->CellSize().y * 0.5f;
    const float furthest = std::max(0.0f, content->Size().y - viewHeight);
    // Puts the card's middle at the view's middle as far as the content allows. With a view of 600
    // and content of 1500, a card middle at 1000 gives 700, while one at 100 gives -200, which is
    // held at 0.
    const float y = std::clamp(cardMiddle - viewHeight * 0.5f, 0.0f, furthest);
    // A glide left over from the player's last scroll would carry the content away from the card
    // again.
    scroll->StopMovement();
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
}

std::string LibraryManager::Notice() const {
    if (!noticeText || !noticeText->GetGameObject().IsActiveSelf()) return {};
    return noticeText->GetText();
}

void LibraryManager::ShowNotice(const std::string& text) {
    if (!noticeText) return;
    noticeText->SetText(text);
    noticeText->GetGameObject().SetActive(true);
}

const GameObject* LibraryManager::ModelFor(const UnitProperty& up) const {
    auto it = unitTypeModeStructListDic.find(up.type);
    if (it == unitTypeModeStructListDic.end() || it->second.unitModelList.empty()) return nullptr;
    const auto& models = it->second.unitModelList;
    // A model index outside the carousel shows the carousel's first model.
    std::size_t index = 0;
    // The sign is checked before the cast, as a negative index would turn into a huge unsigned
    // one. In a carousel of four, both -1 and 7 show model 0.
    if (up.modelIndex >= 0 && static_cast<std::size_t>(up.modelIndex) < models.size())
        index = static_cast<std::size_t>(up.modelIndex);
    return models[index].Get();
}

// Brings the grid up to date with the index in three passes: new paths, their records, then their
// cards. Known paths and ids are skipped, so existing cards keep their state, and an unreadable
// index adds no paths. Cards whose entries are gone are not taken away here; RemoveUnit does that.
void LibraryManager::LoadUnit() {
    try {
        UnitFileNameList = XmlService::ReadNodeName(XmlConfigPath);
    } catch (const std::exception& e) {
        engine::Log::Debug(std::string("library index not read: ") + e.what());
        UnitFileNameList.clear();
    }
    // Sets for the membership checks, so a create in a library of hundreds does not compare
    // every known path (and id) with every other.
    std::unordered_set<std::string> knownPaths(UnitPathName.begin(), UnitPathName.end());
    for (const std::string& name : UnitFileNameList) {
        const auto path = UnitDataManager::UnitFilePath(UnitDataPath, name);
        // A name that yields no path, is already known or has no file is passed over, so a stale
        // index entry does no harm.
        if (!path || knownPaths.count(*path) || !UnitDataManager::ExistsData(*path)) continue;
        knownPaths.insert(*path);
        UnitPathName.push_back(*path);
    }
    std::vector<std::string> readable;
    for (const std::string& path : UnitPathName) {
        try {
            UnitProperty up = UnitDataManager::LoadUnitData(path);
            if (!up.id || !UnitDataManager::IsUnitId(*up.id)) {
                engine::Log::Debug("design without a valid id skipped: " + path);
                continue;
            }
            // emplace keeps a record that is already held, so a file changed since then does not
            // replace it here.
            unitPropertyDic.emplace(path, std::move(up));
        } catch (const std::exception& e) {
            engine::Log::Debug("design skipped: " + path + ": " + e.what());
        }
    }
    // Items in index order: UnitPathName keeps discovery order, the map does not.
    std::unordered_set<std::string> shownIds(currentUnitID.begin(), currentUnitID.end());
    for (const std::string& path : UnitPathName) {
        auto found = unitPropertyDic.find(path);
        // A path whose file could not be read, or had no valid id, stays in the list but has no
        // record and so gets no card.
        if (found == unitPropertyDic.end()) continue;
        const UnitProperty& record = found->second;
        const std::string id = record.id.value_or("");
        // Two files with the same id give one card, for the file that comes first in UnitPathName.
        if (shownIds.count(id)) continue;
        if (!UnitItem || !UnitParent) break;
        GameObject* go = engine::Instantiate(*UnitItem, UnitParent.Get());
        go->GetTransform().SetAsLastSibling();
        if (auto* item = go->GetComponent<LibraryItem>())
            item->InitialLibraryItem(record, ModelFor(record), false);
        currentUnitList.emplace_back(go);
        currentUnitID.push_back(id);
        shownIds.insert(id);
        // Only a missing entry is filled in; one that is already there is left alone.
        if (!DataCenter::CloudUnitData.count(id))
            DataCenter::CloudUnitData[id] = UnitDataManager::SerializeUnitData(record);
    }
}

void LibraryManager::RefreshSpecialUnit(const UnitProperty& up) {
    if (!currentEditUnit) return;
    if (auto* item = currentEditUnit->GetComponent<LibraryItem>())
        item->InitialLibraryItem(up, ModelFor(up), true);
}

// Forgets a design by path and by id, then destroys its card. Both must go, because LoadUnit skips
// any path or id it still finds listed. The file and its index entry are not touched here: while
// both remain, the next LoadUnit brings the card back.
void LibraryManager::RemoveUnit(const std::string& path, const std::string& id) {
    unitPropertyDic.erase(path);
    UnitPathName.erase(std::remove(UnitPathName.begin(), UnitPathName.end(), path),
                       UnitPathName.end());
    currentUnitID.erase(std::remove(currentUnitID.begin(), currentUnitID.end(), id),
                        currentUnitID.end());
    for (auto it = currentUnitList.begin(); it != currentUnitList.end(); ++it) {
        LibraryItem* item = *it ? (*it)->GetComponent<LibraryItem>() : nullptr;
        if (item && item->GetUnitID() == id) {
            engine::Destroy(it->Get());
            // Erasing invalidates the iterator, so the loop has to end right here.
            currentUnitList.erase(it);
            break;
        }
    }
}

// Shows the carousel of the design's type and hides the others. If no carousel has that type, all
// are hidden and currentModelList keeps its former models.
void LibraryManager::ShowUnitTypeModel(const UnitProperty& up) {
    for (const UnitTypeModelStruct& carousel : unitTypeModeStructList) {
        if (!carousel.unitModelRoot) continue;
        const bool shown = carousel.unitType == up.type;
        carousel.unitModelRoot->SetActive(shown);
        if (shown) currentModelList = carousel.unitModelList;
    }
}

engine::Handle<GameObject> LibraryManager::GetModelListRoot(const UnitProperty& up) {
    auto it = unitTypeModeStructListDic.find(up.type);
    return it == unitTypeModeStructListDic.end() ? engine::Handle<GameObject>()
                                                 : it->second.unitModelRoot;
}

void LibraryManager::SetLibCanvasActive(bool val) {
    if (canvas_lib_render) canvas_lib_render->SetEnabled(val);
}

void LibraryManager::RefreshLanguage() {
    LanguageManager::LoadLanguages();
    LanguageManager::UpdateLanguageText(LanguageText);
}

void LibraryManager::HapticLight() { engine::Haptics::Impact(engine::HapticImpact::Light); }
void LibraryManager::HapticMedium() { engine::Haptics::Impact(engine::HapticImpact::Medium); }
void LibraryManager::HapticHeavy() { engine::Haptics::Impact(engine::HapticImpact::Heavy); }

// ---- items and selection ----

UnitCreatingPanel* LibraryManager::Designer() const {
    return CreatingPanel ? CreatingPanel->GetComponent<UnitCreatingPanel>() : nullptr;
}

void LibraryManager::Event_Click_Add() {
    ShowPanelCreating();
    if (UnitCreatingPanel* panel = Designer()) {
        panel->initialSelf = true;
        panel->InitialCreatingPanel();
    }
}

// Slides the designer in from the left while the library leaves to the right, both by the
// designer's width. The panel is made active first, so callers fill it with a design only after
// this call.
void LibraryManager::ShowPanelCreating() {
    if (!CreatingPanel) return;
    CreatingPanel->SetActive(true);
    auto* rect = CreatingPanel->GetComponent<engine::RectTransform>();
    const float width = rect ? rect->Size().x : 0.0f;
    engine::Transform& panel = CreatingPanel->GetTransform();
    // A slide still running from an earlier close must not finish after this open.
    engine::Tweens::Kill(panel);
    panel.SetLocalPosition(engine::Vec3(-width, 0.0f, 0.0f));
    engine::Tweens::LocalMoveX(panel, 0.0f, kSlideSeconds);
    if (LibraryPanel) {
        engine::Tweens::Kill(LibraryPanel->GetTransform());
        // The library's canvas is switched off only once the slide has ended, so the cards stay
        // visible on their way out. The callback goes through Instance because the manager may be
        // gone by then.
        engine::Tweens::LocalMoveX(LibraryPanel->GetTransform(), width, kSlideSeconds)
            .OnComplete([] {
                if (Instance) Instance->SetLibCanvasActive(false);
            });
    }
    if (UnitCreatingPanel* designer = Designer()) designer->ResetContentPostion();
}

void LibraryManager::Event_Click_Select() {
    SetShown(BTN_Select, false);
    SetShown(BTN_Add, false);
    SetShown(BTN_Play, true);
    // Nothing is selected at this point; the first tick enables Play through ToggleValueChanged.
    if (BTN_Play) BTN_Play->SetInteractable(false);
    SetShown(BTN_Cancel, true);
    SetShown(BTN_Setting, false);
    for (const auto& go : currentUnitList) {
        LibraryItem* item = go ? go->GetComponent<LibraryItem>() : nullptr;
        if (!item) continue;
        item->SetToggleActive(true);
        item->SetButtonActive(false);
    }
}

void LibraryManager::Event_Click_Cancel() {
    SetShown(BTN_Select, true);
    SetShown(BTN_Add, true);
    SetShown(BTN_Play, false);
    SetShown(BTN_Cancel, false);
    SetShown(BTN_Setting, true);
    for (const auto& go : currentUnitList) {
        if (LibraryItem* item = go ? go->GetComponent<LibraryItem>() : nullptr) item->SetToNormal();
    }
    // SetToNormal has already removed each ticked card's design, with its own sound. What is still
    // listed belongs to no card in the grid, and the clearing below drops it.
    if (!DataCenter::SelectedUnitProperty.Empty()) {
        HapticLight();
        PlaySelectAudio();
    }
    DataCenter::SelectedUnitProperty.Clear();
    DataCenter::SelectedLibraryItem.Clear();
}

void LibraryManager::Event_Click_Play() {
    // Must run before the scene changes, while the sliders and toggles it reads still exist.
    InitializeEnvironment();
    engine::Engine::Get().LoadScene(kRunScene);
}

// Starts the same run scene as Play, but this button does not depend on the selection, so the run
// may get no designs at all.
void LibraryManager::Event_Click_Main() {
    InitializeEnvironment();
    engine::Engine::Get().LoadScene(kRunScene);
}

void LibraryManager::SetButtonPlayInteractable(bool val) {
    if (!BTN_Play) return;
    BTN_Play->SetInteractable(val);
    if (auto* image = BTN_Play->GetGameObject().GetComponent<engine::Image>())
        image->SetEnabled(val);
}

void LibraryManager::PlaySelectAudio() {
    if (audio_select) audio_select->Play();
}

void LibraryManager::ShowModelMask() {
    if (modelMask) engine::Tweens::LocalMoveX(modelMask->GetTransform(), 0.0f, kSlideSeconds);
}

// Moves the mask right by its own width; ShowModelMask brings it back to 0. Without a rect the
// width counts as 0 and the mask stays in place.
void LibraryManager::HideModelMask() {
    if (!modelMask) return;
    auto* rect = modelMask->GetComponent<engine::RectTransform>();
    engine::Tweens::LocalMoveX(modelMask->GetTransform(), rect ? rect->Size().x : 0.0f,
                               kSlideSeconds);
}

LibraryItem* LibraryManager::FindItem(const std::string& id) const {
    for (const auto& go : currentUnitList) {
        LibraryItem* item = go ? go->GetComponent<LibraryItem>() : nullptr;
        if (item && item->GetUnitID() == id) return item;
    }
    return nullptr;
}

// ---- environment and settings panels ----

void LibraryManager::Event_Click_Env() {
    if (!EnvironmentPanel) return;
    // The panel stays active until its closing tween ends, so a press during the close starts the
    // close again instead of reopening.
    if (EnvironmentPanel->IsActiveSelf()) {
        Event_Click_EnvClose();
        return;
    }
    // One panel over the grid at a time.
    if (auto* import = GetGameObject().GetComponent<DesignImport>()) import->Event_Click_ImportClose();
    engine::Transform& panel = EnvironmentPanel->GetTransform();
    engine::Tweens::Kill(panel);
    EnvironmentPanel->SetActive(true);
    panel.SetLocalScale(engine::Vec3(1.0f, kEnvClosedHeight, 1.0f));
    engine::Tweens::ScaleY(panel, 1.0f, kEnvTweenSeconds);
}

void LibraryManager::Event_Click_EnvClose() {
    if (!EnvironmentPanel || !EnvironmentPanel->IsActiveSelf()) return;
    engine::Transform& panel = EnvironmentPanel->GetTransform();
    engine::Tweens::Kill(panel);
    // The callback holds a handle to the panel, which it can test, as the panel may be destroyed
    // before the tween ends.
    engine::Handle<GameObject> target = EnvironmentPanel;
    engine::Tweens::ScaleY(panel, kEnvClosedHeight, kEnvTweenSeconds).OnComplete([target] {
        if (target) target->SetActive(false);
    });
}

// Writes the slider's value as a percentage with two decimals: 0.205 becomes "20.50%".
void LibraryManager::CheckSliderChange(engine::Slider& slider) {
    // Always "." as the decimal mark: fmt formats without the locale unless asked.
    if (engine::Text* label = SliderLabel(slider))
        label->SetText(fmt::format("{:.2f}%", slider.Value() * 100.0f));
}

void LibraryManager::ChoosePopulationCap(std::int32_t cap, bool on) {
    // The caps behave as one choice: turning one on turns the others off, and the one that
    // is on cannot be turned off by itself.
    for (const auto& [value, toggle] : populationCapChoices) {
        if (!toggle) continue;
        if (value == cap) {
            // Changed without notifying, as are the others below, so that this handler is not
            // entered again for each toggle it corrects.
            if (!on) toggle->SetIsOnWithoutNotify(true);
        } else if (on) {
            toggle->SetIsOnWithoutNotify(false);
        }
    }
    // Also right when the event was a switch-off: that toggle has just been put back on, so its
    // cap is still the choice.
    populationCap = cap;
}

// Carries the player's choices out of this scene: the cap and the selected designs go to nextRun,
// the environment values to DataCenter. A control missing from the scene leaves its DataCenter
// value as it was.
void LibraryManager::InitializeEnvironment() {
    if (nextRun) *nextRun = RunSettings{populationCap, DataCenter::SelectedUnitProperty};
    if (slider_Oxygen) DataCenter::Env_Oxygen_Percent = slider_Oxygen->Value();
    if (slider_Heat) DataCenter::Env_Heat_Percent = slider_Heat->Value();
    if (toggle_Light) DataCenter::Env_Light = toggle_Light->IsOn();
}

void LibraryManager::Event_Click_Setting() {
    if (microSetting) microSetting->SetPanelActive(true);
}

}  // namespace petri
