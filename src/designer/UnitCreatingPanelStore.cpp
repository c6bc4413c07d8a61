// The ways out of the designer: create a new design (stored through NewDesignStore, which
// the import of a share code uses too), store an edit, delete a stored design, or go back. Every store and delete writes the unit file and the library index,
// raises the local data version by one and hands the change to the library.
//
// A new design's file is written before its index entry, and taken away again when the
// entry cannot be written, so the index never lists a design that was not stored. A write
// or delete that fails keeps the panel open with the player's design as it was and says
// so in one line.

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "designer/NewDesignStore.h"
#include "designer/UnitCreatingPanel.h"
#include "domain/DataCenter.h"
#include "engine/core/AppFolders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Tweens.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "library/LibraryManager.h"
#include "library/UnitDataManager.h"
#include "localisation/LanguageManager.h"

namespace petri {

namespace {

constexpr float kSlideSeconds = 0.2f;

constexpr float kNewMutationRate = 1.0f;

// The file name is passed without folder or extension: "abc" becomes abc.json in the private data
// folder.
std::string UnitPath(const std::string& fileName) {
    return fmt::format("{0}/{1}.json", engine::AppFolders::PrivateDataFolder(), fileName);
}

// A design without an id is reported as not indexed, without reading the index. A failed read can
// throw, so callers wrap this in a try block and treat that differently from a plain false.
bool IndexHolds(const std::string& indexPath, const std::optional<std::string>& id) {
    if (!id) return false;
    return UnitDataManager::ExistsID(indexPath, *id);
}

bool FileExists(const std::string& path) { return UnitDataManager::ExistsData(path); }

}  // namespace

std::string UnitCreatingPanel::GenerateUnitFileName() const { return NewDesignStore::ClockId(); }

// Writes the default into the field itself, so the player sees the name that will be stored. It
// has to run before CopyChoicesIntoRecord, which reads the name from that field.
void UnitCreatingPanel::ApplyEmptyNameRule() {
    if (Input_Name && Input_Name->GetText().empty()) Input_Name->SetText("default");
}

// Overwrites unitProperty in place, leaving fields not listed here, such as the id, as they were.
// Callers that may have to back out keep a copy from before the call. The colour is stored as
// three components, without its alpha.
void UnitCreatingPanel::CopyChoicesIntoRecord() {
    UnitProperty& up = unitProperty;
    up.name = Input_Name ? Input_Name->GetText() : std::string("default");
    up.type = type;
    up.moveType = moveType;
    up.smellType = smellType;
    up.huntType = huntType;
    up.attackType = attackType;
    up.messageType = messageType;
    up.energyType = energyType;
    up.splitType = splitType;
    const engine::Color c = SmellColor();
    up.color = engine::Vec3(c.r, c.g, c.b);
    up.size = currentSize;
    up.maxSpeed = currentSpeed;
    up.modelIndex = modelIndex;
    up.unitIndex = UnitIndex;
}

UnitProperty UnitCreatingPanel::NewDesign() {
    const UnitProperty before = unitProperty;
    CopyChoicesIntoRecord();
    UnitProperty record = unitProperty;
    unitProperty = before;
    ApplyBaseTraits(record);
    record.initialHealthPoint = record.healthPoint;
    record.initialEnergy = record.energy;
    record.mutationRate = kNewMutationRate;
    record.infected = record.speak = record.sex = record.endLife = false;
    record.dead = record.maturity = record.isHost = record.initialized = false;
    return record;
}

void UnitCreatingPanel::Event_Click_Create() {
    LibraryManager* library = LibraryManager::Instance;
    if (!library) {
        engine::Log::Debug("designer: no library to store the design in");
        return;
    }
    ApplyEmptyNameRule();

    const UnitProperty before = unitProperty;
    UnitProperty record = NewDesign();

    const NewDesignStore::Outcome stored =
        NewDesignStore::Store(record, engine::AppFolders::PrivateDataFolder(), library->XmlConfigPath);
    if (!stored) {
        unitProperty = before;
        ShowFailure("designer_save_failed", "The design could not be saved.");
        return;
    }
    // The store has raised the local data version already.
    unitProperty = record;
    ReturnToLibrary();
}

void UnitCreatingPanel::Event_Click_Library() { StoreEdit(true); }

void UnitCreatingPanel::Event_Click_Done() { StoreEdit(false); }

// Stores changes to a design that is already indexed. The flag matters just when the index does
// not hold the id: the back button then closes the panel without writing, while Done leaves it
// open.
void UnitCreatingPanel::StoreEdit(bool fromBack) {
    LibraryManager* library = LibraryManager::Instance;
    if (!library) {
        engine::Log::Debug("designer: no library to return to");
        return;
    }
    const std::optional<std::string> id = unitProperty.id;
    const std::string path = UnitPath(editUnitFileName);
    ApplyEmptyNameRule();
    const UnitProperty before = unitProperty;
    CopyChoicesIntoRecord();
    engine::Log::Debug(fmt::format("file>>{}", FileExists(path) ? "True" : "False"));

    bool indexed = false;
    try {
        indexed = IndexHolds(library->XmlConfigPath, id);
    } catch (const std::exception& e) {
        // An unreadable index is not the same as an id that is absent: the panel stays open with a
        // message even for the back button, since closing would drop the player's edit.
        engine::Log::Debug(fmt::format("designer: the library index cannot be read: {}", e.what()));
        unitProperty = before;
        ShowFailure("designer_save_failed", "The design could not be saved.");
        return;
    }
    if (!indexed) {
        // Nothing was stored on this path, so the panel is hidden without the library reload that
        // ReturnToLibrary adds.
        if (fromBack) HideCreatingPanel();
        return;
    }
    try {
        // The unit file alone is rewritten here, because the index already holds this id. The
        // library and the data version are touched after the write has succeeded, so a failed
        // write leaves both as they were.
        UnitDataManager::CreateUnitData(path, unitProperty);
    } catch (const std::exception& e) {
        engine::Log::Debug(fmt::format("designer: {} could not be written: {}", editUnitFileName, e.what()));
        unitProperty = before;
        ShowFailure("designer_save_failed", "The design could not be saved.");
        return;
    }
    engine::Log::Debug(fmt::format("unitFile:{} edit saved!", editUnitFileName));
    library->RefreshSpecialUnit(unitProperty);
    UpdateCloudUnitData(unitProperty, false);
    ReturnToLibrary();
}

// The first of two steps: it swaps in the confirm button for kDeleteConfirmSeconds and deletes
// nothing.
void UnitCreatingPanel::Event_Click_Delete() {
    if (BTN_Delete) BTN_Delete->GetGameObject().SetActive(false);
    if (BTN_Delete_Confirm) BTN_Delete_Confirm->GetGameObject().SetActive(true);
    // A wait left from an earlier click would end sooner and take the confirm button away early,
    // so it is stopped and the time starts afresh.
    if (deleteWait) StopCoroutine(deleteWait);
    deleteWait = StartCoroutine(ResetDeleteBTN());
}

engine::Routine UnitCreatingPanel::ResetDeleteBTN() {
    co_await engine::WaitForSeconds{kDeleteConfirmSeconds};
    if (BTN_Delete) BTN_Delete->GetGameObject().SetActive(true);
    if (BTN_Delete_Confirm) BTN_Delete_Confirm->GetGameObject().SetActive(false);
    // Zero marks that no wait is running, so later clicks do not try to stop a finished coroutine.
    deleteWait = 0;
}

void UnitCreatingPanel::Event_Click_DeleteConfirm() {
    if (BTN_Delete) BTN_Delete->GetGameObject().SetActive(true);
    if (BTN_Delete_Confirm) BTN_Delete_Confirm->GetGameObject().SetActive(false);
    if (deleteWait) {
        StopCoroutine(deleteWait);
        deleteWait = 0;
    }
    LibraryManager* library = LibraryManager::Instance;
    if (!library) {
        engine::Log::Debug("designer: no library to delete from");
        return;
    }
    const std::optional<std::string> id = unitProperty.id;
    const std::string path = UnitPath(editUnitFileName);
    const bool hadFile = FileExists(path);
    engine::Log::Debug(fmt::format("file>>{}", hadFile ? "True" : "False"));
    try {
        if (!IndexHolds(library->XmlConfigPath, id)) return;
    } catch (const std::exception& e) {
        engine::Log::Debug(fmt::format("designer: the library index cannot be read: {}", e.what()));
        ShowFailure("designer_delete_failed", "The design could not be deleted.");
        return;
    }
    try {
        UnitDataManager::DeleteUnitData(path);
        if (FileExists(path)) throw std::runtime_error("the file is still there");
    } catch (const std::exception& e) {
        engine::Log::Debug(fmt::format("designer: {} could not be deleted: {}", editUnitFileName, e.what()));
        ShowFailure("designer_delete_failed", "The design could not be deleted.");
        return;
    }
    // The index may list a name more than once (the default designs are registered again
    // at each start until the player's first change). Only the first entry goes; the others
    // point at no file now, so the loader passes them over and the design is gone for good.
    try {
        UnitDataManager::RemoveUniteNode(library->XmlConfigPath, editUnitFileName);
    } catch (const std::exception& e) {
        engine::Log::Debug(fmt::format("designer: {} stays indexed: {}", editUnitFileName, e.what()));
        // Put the file back, so the index does not list a design without its file.
        if (hadFile) {
            try {
                UnitDataManager::CreateUnitData(path, unitProperty);
            } catch (const std::exception& undo) {
                engine::Log::Debug(fmt::format("designer: the file could not be restored: {}", undo.what()));
            }
        }
        ShowFailure("designer_delete_failed", "The design could not be deleted.");
        return;
    }
    engine::Log::Debug(fmt::format("unitFile:{} delete!", editUnitFileName));
    UpdateCloudUnitData(unitProperty, true);
    library->RemoveUnit(path, *id);
    HapticMedium();
    ReturnToLibrary();
}

// Neither argument affects the result: an edit and a delete both just raise the local version.
void UnitCreatingPanel::UpdateCloudUnitData(const UnitProperty&, bool) {
    NewDesignStore::RaiseLocalVersion();
}

void UnitCreatingPanel::HideCreatingPanel() {
    LibraryManager* library = LibraryManager::Instance;
    if (library) library->SetLibCanvasActive(true);
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    const float width = rect ? rect->Size().x : 0.0f;
    // The opening slides may still be running: their completion would switch the library's
    // render view off again after this close, leaving cards that answer nothing.
    engine::Tweens::Kill(GetTransform());
    if (library && library->LibraryPanel) engine::Tweens::Kill(library->LibraryPanel->GetTransform());
    engine::Tween slide = engine::Tweens::LocalMoveX(GetTransform(), -width, kSlideSeconds);
    // The strip's camera only draws while the panel is on screen (the panel may have been
    // slid in again before this slide ended).
    slide.OnComplete([this] {
        if (modelCamera && GetTransform().LocalPosition().x < -1.0f) modelCamera->SetEnabled(false);
    });
    if (library && library->LibraryPanel)
        engine::Tweens::LocalMoveX(library->LibraryPanel->GetTransform(), 0.0f, kSlideSeconds);
}

// For the paths that changed stored data: LoadUnit makes the library pick up the change, which
// hiding the panel alone does not.
void UnitCreatingPanel::ReturnToLibrary() {
    HideCreatingPanel();
    if (LibraryManager* library = LibraryManager::Instance) library->LoadUnit();
}

// The fallback is used when the language data gives an empty text for the key, and must not be
// null in that case. The line stays visible until ClearFailure or other code hides it.
void UnitCreatingPanel::ShowFailure(const std::string& key, const char* fallback) {
    if (!Text_Message) return;
    const std::string text = LanguageManager::GetTextByKey(key);
    Text_Message->SetText(text.empty() ? std::string(fallback) : text);
    Text_Message->GetGameObject().SetActive(true);
}

void UnitCreatingPanel::ClearFailure() {
    if (Text_Message) Text_Message->GetGameObject().SetActive(false);
}

}  // namespace petri
