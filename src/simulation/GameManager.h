#pragma once
// The simulation scene's controller: run control (start, pause, resume, stop, the end of
// a run), the running time, the population rows and music, the gyroscope tilt, the
// language buttons, and every spawning operation the organisms call (units, spores and
// bursts). The tool and pointer handlers live here too.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/RunSettings.h"
#include "domain/UnitProperty.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "simulation/EventMarks.h"
#include "simulation/LineageBook.h"
#include "simulation/RunInput.h"
#include "simulation/RunStats.h"

namespace petri::engine {
class AudioClip;
class AudioSource;
class Button;
class Camera;
class Canvas;
class GameObject;
class Image;
class InputField;
class Light;
class Template;
class Text;
class Transform;
}  // namespace petri::engine

namespace petri {

class MicroBehaviour;
class MicroUnit;

class GameManager : public engine::Component {
public:
    /// The scene's controller; set in Awake, cleared when it is destroyed.
    static inline GameManager* Instance = nullptr;

    // ---- run control (scene values unless noted) ----
    engine::Handle<engine::Canvas> canvas_main;
    std::int32_t maxUnitCount = RunSettings::kDefaultPopulationCap;
    float mutationRate = 1.0f;
    engine::Handle<engine::GameObject> PlayGround;
    engine::Handle<engine::GameObject> ground;
    engine::Handle<engine::GameObject> MainPanel;
    engine::Handle<engine::AudioSource> audio_bgm;
    engine::Handle<engine::AudioSource> audio_start;
    engine::Handle<engine::Button> BTN_Start;
    engine::Handle<engine::Button> BTN_Pause;
    engine::Handle<engine::Button> BTN_Play;
    engine::Handle<engine::Button> BTN_Stop;
    engine::Handle<engine::Button> BTN_Library;
    engine::Handle<engine::Text> startText;
    engine::Handle<engine::Text> pauseText;
    /// Population rows; each carries a UnitStateInfo.
    std::vector<engine::Handle<engine::GameObject>> StateList;
    /// The chosen designs, in the order of DataCenter::SelectedUnitProperty (set at start).
    std::vector<UnitProperty> selectedUP;
    engine::Handle<engine::Text> typeText;
    /// Seconds of the current run.
    float currentTime = 0.0f;
    engine::Handle<engine::GameObject> SettingPanel;
    engine::Handle<engine::Button> BTN_Setting;
    engine::Handle<engine::Button> BTN_ChineseSimplified;
    engine::Handle<engine::Button> BTN_ChineseTraditional;
    engine::Handle<engine::Button> BTN_English;
    engine::Handle<engine::Button> BTN_Japanese;
    engine::Handle<engine::Button> BTN_Korean;
    std::vector<engine::Handle<engine::Text>> LanguageText;
    /// The five tool button objects: light, clean, heat, sun, oxygen (set at start).
    std::vector<engine::Handle<engine::GameObject>> Tools;
    std::string startLGText;
    std::string pauseLGText;
    float GravityScale = 1.0f;
    bool showInfoPanel = false;
    engine::Handle<engine::GameObject> CameraInfoModel;

    // ---- spawning ----
    const engine::Template* unitMain = nullptr;
    const engine::Template* unitSpore = nullptr;
    const engine::Template* effectEngulf = nullptr;
    const engine::Template* effectAttack = nullptr;
    const engine::Template* effectDie = nullptr;
    engine::Handle<engine::GameObject> effectRoot;
    engine::Handle<engine::AudioSource> effectAudio;
    std::shared_ptr<const engine::AudioClip> effectClip;
    /// The pool of event marks in the dish (a scene value; none in a bare test dish).
    engine::Handle<EventMarks> eventMarks;
    /// Identity colours of the chosen designs, in the order of selectedUP (a scene value):
    /// the rows' name plates, the graph's lines and the rings around the units.
    std::vector<engine::Color> identityColors;
    /// Pitch factors of the burst sound: a major scale's worth of pleasant intervals.
    std::array<float, 6> pitch{1.0f, 1.2599f, 2.0f, 1.4983f, 1.6666f, 1.875f};

    // ---- tools and pointer input ----
    engine::Handle<engine::Light> light_sun;
    engine::Color AmbientLight{0.6f, 0.62f, 0.66f, 1.0f};
    engine::Handle<engine::Transform> targetLight;
    engine::Handle<engine::Transform> targetChemistry;
    engine::Handle<engine::Transform> targetClean;
    engine::Handle<engine::Transform> targetHeat;
    engine::Handle<engine::GameObject> currentTarget;
    /// Layer mask of the dish surface that the finger's ray may hit.
    std::uint32_t layer = 1u;
    engine::Handle<engine::Button> BTN_Light;
    engine::Handle<engine::Button> BTN_Clean;
    engine::Handle<engine::Button> BTN_Heat;
    engine::Handle<engine::Button> BTN_Sun;
    engine::Handle<engine::Button> BTN_Oxygen;
    engine::Handle<engine::Text> toolHint;
    engine::Handle<engine::GameObject> currentTool;
    std::string lgkey_light = "tool_hint_light";
    std::string lgkey_clean = "tool_hint_clean";
    std::string lgkey_heat = "tool_hint_heat";
    std::string lgkey_sun_on = "tool_hint_sun_on";
    std::string lgkey_sun_off = "tool_hint_sun_off";
    std::string lgkey_oxygen_on = "tool_hint_oxygen_on";
    std::string lgkey_oxygen_off = "tool_hint_oxygen_off";
    engine::Handle<engine::InputField> gravityInput;
    engine::Handle<engine::Button> btn_setGravity;
    engine::Handle<engine::GameObject> infoModelRoot;
    engine::Handle<engine::GameObject> currentInfoModel;
    engine::Vec3 touchStartPos{0.0f};

    /// Where the player's run-changing actions go: a recorder that carries each out at the
    /// start of the next simulation frame and keeps it for the run file. Null (tests of
    /// the scene alone) carries them out at once.
    RunInputSink* runInputs = nullptr;

    /// What happened during the current run (births, deaths by cause, fusions, ...);
    /// cleared when a run begins. Read by the headless report.
    RunStats stats;
    /// Who descends from whom in the current run; cleared when a run begins.
    LineageBook lineage;
    /// Runs begun in this scene so far (an empty one included).
    int runsStarted = 0;
    /// The last run began with designs but no unit: the cap leaves each design less than
    /// one (half the cap shared by the designs).
    bool startedWithoutRoom = false;
    /// A unit of the run was switched off: one death in the run's tallies.
    void NoteSwitchedOff(const MicroBehaviour& mb);

    // ---- engine hooks ----
    /// Creation: sets Instance and adapts the canvas scaler to the device class.
    void Awake() override;
    /// Scene start: InitializeManager() then Show().
    void Start() override;
    void Update() override;
    /// Once per physics step: gyroscope gravity and dish rotation.
    void FixedUpdate() override;
    void OnDestroy() override;

    // ---- run inputs ----
    /// The player asks for a run-changing action (buttons, keys, the finger on the dish).
    void RequestRunInput(const RunInput& input);
    /// Carries out a run-changing action: the player's, or one a replay reads.
    void ApplyRunInput(const RunInput& input);

    // ---- run control ----
    void InitializeManager();
    void Show();
    void Event_Click_Start();
    void Event_Click_Pause();
    void Event_Click_Play();
    void Event_Click_Stop();
    void Event_Click_Library();
    void Event_Click_Setting();
    void Event_Click_ChineseSimplified();
    void Event_Click_ChineseTraditional();
    void Event_Click_English();
    void Event_Click_Japanese();
    void Event_Click_Korean();
    engine::Routine DelayStart(float time);
    engine::Routine RestartSimulate();
    void ShowRunningTime();
    void SetGameStart(bool value);
    void SetGameEnd(bool value);
    void SetGamePause(bool value);
    void GarbageCollect();
    /// The running-time string: "07", "01:15" or "01:02:05" (seconds rounded to nearest).
    static std::string FormatRunningTime(float seconds);

    // ---- spawning ----
    void CreateInitialUnits();
    /// The identity colour of design `id` for this run; null for a design not chosen.
    const engine::Color* IdentityColor(const std::optional<std::string>& id) const;
    /// Offspring of `currentUP` by mode `st` at `pos` (local to the dish), within the cap.
    /// `parents` are the lineage ids the offspring (or the spores) descend from.
    void CreateUnit(Reproduction st, UnitProperty currentUP, const engine::Vec3& pos,
                    LineageParents parents = {});
    /// One unit merged from two fusing spores' records at `pos`, within the cap.
    void CreateUnitBySpore(const std::vector<UnitProperty>& upList, const engine::Vec3& pos,
                           LineageParents parents = {});
    void SortUnitType(engine::GameObject& go);
    void CreateEngulEffect(MicroUnit* cell1, MicroUnit* cell2);
    void CreateAttackEffect(MicroUnit* cell1, MicroUnit* cell2);
    void CreateDieEffect(MicroUnit* cell1);
    void CreateSporeEffect(engine::GameObject& go);
    /// A mark of `kind` at `pos` (local to the dish) for a unit of scale `size`.
    void MarkEvent(MarkKind kind, const engine::Vec3& pos, float size);

    // ---- tools and pointer input ----
    void Event_Click_ToolLight();
    void Event_Click_ToolClean();
    void Event_Click_ToolHeat();
    void Event_Click_ToolSun();
    void Event_Click_ToolOxygen();
    void ShowToolHint(const std::string& str);
    void HideToolHint();
    void ToolTargetControlTouch();
    /// The held tool's target shows at `place` on the dish (and lights or heats there).
    void PlaceToolTarget(engine::Vec2 place);
    /// The finger left the dish: the target goes away.
    void LiftToolTarget();
    void SelectUnit();
    void Event_Click_SetGravity();

private:
    /// Builds one unit under the dish at `pos` with the model of `up`'s type and index;
    /// returns it, or null (logged) when it cannot be built, a type without models included.
    engine::GameObject* AssembleUnit(const UnitProperty& up, const engine::Vec3& pos);
    /// A new unit under the dish, built at `pos` with identity rotation.
    engine::GameObject* PlaceUnit(const engine::Vec3& pos);
    /// Adds the model of (type, unitIndex) under `unit`; an index outside the type's list
    /// falls back to the type's first model. Returns the model or null when the type has
    /// no models at all.
    engine::GameObject* AttachModel(engine::GameObject& unit, UnitType type,
                                    std::int32_t unitIndex);
    /// Counts a built unit into the run: population, design count, the run's tallies and
    /// its lineage; a unit without `parents` is one of the start's units, else a birth.
    void FinishUnit(engine::GameObject& unit, const LineageParents* parents);
    /// The living unit in the dish whose centre shows nearest to `point` on screen through
    /// `camera`, within a fingertip's radius at the screen's density; null when none is.
    MicroBehaviour* UnitNearestOnScreen(const engine::Camera& camera, engine::Vec2 point) const;
    void MakeSpore(const UnitProperty& up, bool sex, const engine::Vec3& pos, LineageId parent);
    void PlayBurst(engine::GameObject& burst, const engine::Vec3& scale, const engine::Vec3& pos);
    void SetToolContainersVisible(bool visible);
    /// Shows `shown` and hides the other two of Start, Pause and Play.
    void ShowRunButton(const engine::Handle<engine::Button>& shown);
    void SetLanguage(LanguageType language, const char* name);
    void FadeImage(engine::Button* button, float alpha);
    void NoteDesign(const std::string& id);

    // Design ids of TypeCount in the order their entries were added (the statistics text
    // lists them that way).
    std::vector<std::string> typeCountOrder;
    // The sleep setting in force when the scene opened; the Library button restores it.
    int systemSleepTimeout = 0;
    // The tilt of the run's inputs, once one came; before that the device's own is read.
    bool tiltFromRun = false;
    engine::Vec3 runGravity{0.0f};
    engine::Vec3 runRotationRate{0.0f};
    // The last place asked for the held tool's target, so a still finger asks nothing more.
    bool placeAsked = false;
    engine::Vec2 lastPlace{0.0f};

    // The restart routine of a run that ended, until it has run (0: none pending).
    engine::RoutineId pendingRestart = 0;
    // The frame in which Stop emptied the dish (0: none yet). The emptying takes effect at
    // the end of that frame, so nothing may be put into the dish for the rest of it: a
    // birth, a spore or a fusion later in the frame would outlive the Stop.
    std::uint64_t clearedFrame = 0;
    bool ClearingDish() const;
};

}  // namespace petri
