#pragma once
// The library scene's controller: the screen layout for the device, the shared state both
// scenes read, the model carousels the designer browses, the grid of library items, the
// selection of up to four designs for a run, and the environment and settings panels.
// The designer calls back into it when a design is created, edited or deleted.

#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "domain/PairingRecords.h"
#include "domain/RunSettings.h"
#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace petri::engine {
class AudioSource;
class Button;
class Camera;
class Canvas;
class GameObject;
class RawImage;
class RectTransform;
class Slider;
class Template;
class Text;
class Toggle;
class Transform;
}  // namespace petri::engine

namespace petri {

class LibraryItem;
class MicroSetting;
class UnitCreatingPanel;

class LibraryManager : public engine::Component {
public:
    /// The scene's controller; set in Awake, cleared when it is destroyed.
    static inline LibraryManager* Instance = nullptr;

    // ---- scene values: objects and settings the scene builder assigns before Awake ----
    engine::Handle<engine::Canvas> canvas_library;
    engine::Handle<engine::Canvas> canvas_lib_render;
    engine::Handle<engine::Camera> camera_lib_render;
    engine::Handle<engine::RawImage> rawImage_lib;
    engine::Handle<engine::GameObject> HeadArea;
    engine::Handle<engine::GameObject> LibraryPanel;
    /// The designer panel; it carries a UnitCreatingPanel.
    engine::Handle<engine::GameObject> CreatingPanel;
    engine::Handle<MicroSetting> microSetting;
    engine::Handle<engine::GameObject> EnvironmentPanel;
    /// Template of one library item (carries a LibraryItem).
    const engine::Template* UnitItem = nullptr;
    /// Parent of the library items; carries the grid layout.
    engine::Handle<engine::Transform> UnitParent;
    engine::Handle<engine::GameObject> modelMask;
    engine::Color virusColor;
    engine::Color warningColor;
    std::vector<SignalColorStruct> signalColorStruct;
    std::vector<LanguageFontStruct> languageFontStruct;
    engine::Handle<engine::Button> BTN_Add;
    engine::Handle<engine::Button> BTN_Select;
    engine::Handle<engine::Button> BTN_Play;
    engine::Handle<engine::Button> BTN_Setting;
    engine::Handle<engine::Button> BTN_Cancel;
    engine::Handle<engine::Button> BTN_Main;
    engine::Handle<engine::Button> BTN_Env;
    /// Closes the environment panel (inside it).
    engine::Handle<engine::Button> BTN_EnvClose;
    engine::Handle<engine::Slider> slider_Oxygen;
    engine::Handle<engine::Slider> slider_Heat;
    engine::Handle<engine::Toggle> toggle_Light;
    engine::Handle<engine::AudioSource> audio_select;
    std::vector<UnitModelPrefabs> unitModelPrefabs;
    std::vector<UnitTypeModelStruct> unitTypeModeStructList;
    std::vector<engine::Handle<engine::Text>> LanguageText;
    /// A one-line notice over the grid (the library index had to be rebuilt); hidden
    /// while there is nothing to say.
    engine::Handle<engine::Text> noticeText;
    /// Offered beside the notice when unit files were found that the index does not list.
    engine::Handle<engine::Button> BTN_Restore;
    /// The grid's canvas is at least its block plus two of these margins wide, so a view
    /// narrower than the block scales the grid down instead of cutting off its outer cards.
    float minGridMargin = 0.0f;
    /// The environment panel's population caps, each with its toggle; exactly one is on.
    std::vector<std::pair<std::int32_t, engine::Handle<engine::Toggle>>> populationCapChoices;
    /// The cap a run started from here gets: the chosen toggle's.
    std::int32_t populationCap = RunSettings::kDefaultPopulationCap;
    /// Where Play leaves the run's settings for the dish (none: the dish plays the shared
    /// selection with the default cap).
    RunSettingsSlot nextRun;

    // ---- run-time state ----
    std::string XmlConfigPath;
    std::string UnitDataPath;
    std::string DefaultDataPath;
    std::vector<std::string> UnitPathName;
    std::map<std::string, UnitProperty> unitPropertyDic;
    std::vector<engine::Handle<engine::GameObject>> currentUnitList;
    std::vector<std::string> currentUnitID;
    std::vector<std::string> UnitFileNameList;
    std::map<UnitType, UnitTypeModelStruct> unitTypeModeStructListDic;
    std::vector<engine::Handle<engine::GameObject>> currentModelList;
    engine::Handle<engine::GameObject> currentEditUnit;

    // ---- called by the designer ----
    /// Adds library items for designs that have none, in index order.
    void LoadUnit();
    /// Rebuilds the item in currentEditUnit from `up`.
    void RefreshSpecialUnit(const UnitProperty& up);
    /// Forgets the design stored at `path` and destroys the first item showing `id`.
    void RemoveUnit(const std::string& path, const std::string& id);
    /// Shows the model carousel of `up.type` (hides the others) and makes it currentModelList.
    void ShowUnitTypeModel(const UnitProperty& up);
    /// The carousel root of `up.type`; null when the type has no carousel.
    engine::Handle<engine::GameObject> GetModelListRoot(const UnitProperty& up);
    std::vector<engine::Handle<engine::GameObject>> GetCurrentModelList() const { return currentModelList; }
    void SetCurrentModelList(std::vector<engine::Handle<engine::GameObject>> modelList) {
        currentModelList = std::move(modelList);
    }
    const std::string& GetXmlConfigPath() const { return XmlConfigPath; }
    /// Switches the render-view canvas (the items' 3D models) on or off.
    void SetLibCanvasActive(bool val);
    void RefreshLanguage();
    void HapticLight();
    void HapticMedium();
    void HapticHeavy();

    // ---- items and selection ----
    void Event_Click_Add();
    void Event_Click_Select();
    void Event_Click_Cancel();
    void Event_Click_Play();
    void Event_Click_Main();
    /// Slides the designer in over the library.
    void ShowPanelCreating();
    void SetButtonPlayInteractable(bool val);
    void PlaySelectAudio();
    void SetCurrentEditUnit(engine::Handle<engine::GameObject> go) { currentEditUnit = go; }
    engine::Handle<engine::GameObject> GetCurrentEditUnit() const { return currentEditUnit; }
    void ShowModelMask();
    void HideModelMask();

    // ---- environment and settings panels ----
    void Event_Click_Env();
    void Event_Click_EnvClose();
    void CheckSliderChange(engine::Slider& slider);
    /// Copies the environment panel's values into DataCenter.
    void InitializeEnvironment();
    void Event_Click_Setting();
    /// A population-cap toggle changed.
    void ChoosePopulationCap(std::int32_t cap, bool on);

    void InitialLibrary();
    /// Registers the unit files the index did not list (found at the start), in the order
    /// of their ids, and shows them as cards.
    void Event_Click_Restore();
    /// The notice shown over the grid; empty while there is none.
    std::string Notice() const;
    /// Shows `text` in the notice line for `seconds`, then hides it.
    void ShowPassingNotice(const std::string& text, float seconds);
    /// Scrolls the grid so the card of `id` is in the middle of the view (or as near as
    /// the grid's ends allow).
    void ScrollToItem(const std::string& id);

    /// The item showing design `id`, or null.
    LibraryItem* FindItem(const std::string& id) const;
    /// Name of the scene Play and Main load.
    static constexpr const char* kRunScene = "Main";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Makes sure a readable index exists at XmlConfigPath, rebuilding an unreadable one.
    /// True when there was none and an empty one was made.
    bool PrepareIndex();
    /// Tells the player about unit files the index does not list and offers them back.
    void OfferRestore();
    engine::Routine HideNoticeAfter(float seconds);
    engine::RoutineId noticeWait = 0;
    /// Unit files found without an index entry, waiting for the player's restore.
    std::vector<std::string> unindexedFiles;
    void ShowNotice(const std::string& text);
    /// The carousel instance a card of `up` copies (the first one for an index out of range).
    const engine::GameObject* ModelFor(const UnitProperty& up) const;
    UnitCreatingPanel* Designer() const;
};

}  // namespace petri
