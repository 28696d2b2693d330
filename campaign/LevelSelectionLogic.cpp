/*
 * Runs the level map: saved results become open and locked levels, and a press on a level becomes
 * a loaded scene. Set-up fills the rows of levelList from the preferences, opens levels along the
 * chain of won ones and hands the star total to the progression manager. Later a click stores a
 * row number, a panel button stores a mode, and LoadLevel reads both. Levels are numbered by their
 * row in levelList, while result keys and scene loading use the row's LevelIndex, so the two
 * numbers must not be swapped.
 */
#include "campaign/LevelSelectionLogic.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "campaign/CameraPositionText.h"
#include "campaign/Data.h"
#include "campaign/LevelSelectionScreen.h"
#include "campaign/ProgressionManager.h"
#include "campaign/story/StoryManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/PrefsService.h"
#include "engine/render/Camera.h"
#include "frontend/AudioManager.h"

namespace campaign {

GW_REGISTER_COMPONENT(LevelSelectionLogic);

namespace {

using Mode = battle::LevelModeData::LevelMode;

// A row that names nothing: what an editor leaves behind when a row is added and never filled in.
bool IsEmptyRow(const LevelList& row) {
    // Only references count here. A row in which nothing but LevelIndex was filled in still passes
    // as empty.
    return !row.LevelObject && !row.Stats && !row.LevelRelatedUnlockVisualObject && !row.LevelData &&
           !row.levelSettings.LevelUnlocked && !row.levelSettings.LevelLocked;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading

void LevelSelectionLogic::OnValidate() {
    // Row 0 only holds the place of "no level"; dropping it would renumber every level.
    for (std::size_t i = levelList.size(); i-- > 1;) {
        // Walking down keeps the indexes still to be visited valid after an erase. With rows 2 and
        // 3 of 0 to 4 empty, 3 goes first, then 2, and old row 4 ends up as row 2; both warnings
        // name the numbers the rows had before.
        if (!IsEmptyRow(levelList[i])) continue;
        engine::Log::Warning("LevelSelectionLogic: row " + std::to_string(i) +
                                 " of levelList names nothing and is dropped; the rows after it move up "
                                 "one level number",
                             this);
        levelList.erase(levelList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // The member LevelSelectionScreen hides the class of the same name inside these methods, so
    // the type has to be written with its namespace.
    if (const campaign::LevelSelectionScreen* panel = LevelSelectionScreen.Get()) {
        // Only an unset button is taken from the panel; one assigned by hand stays.
        if (!BtnStartNomralMode) BtnStartNomralMode = panel->m_btnStartNormalMode;
        if (!BtnStartHardMode) BtnStartHardMode = panel->m_btnStartHardMode;
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up

void LevelSelectionLogic::Awake() {
    // A second controller removes itself before it touches the camera, the panel or the rows, so
    // the one that claimed the slot first stays in charge.
    if (!Instance.Claim(*this)) {
        engine::Destroy(*this);
        return;
    }
    // Other campaign code reaches the map through the interface's own slot, which is separate from
    // the one claimed above and so has to be set too.
    ILevelSelectionLogic::Instance.Set(*this);

    const engine::Camera* mainCamera = engine::Camera::Main();
    // A missing camera or component leaves cam empty and set-up goes on; each later use of cam
    // checks it again.
    cam = mainCamera != nullptr ? mainCamera->GetComponent<frontend::CameraControls>() : nullptr;
    if (!cam)
        engine::Log::Error(
            "LevelSelectionLogic: the main camera has no CameraControls, so the map camera is not placed",
            this);

    if (LevelSelectionScreen) {
        SetPanelShown(false);
    } else {
        engine::Log::Error("LevelSelectionLogic: no LevelSelectionScreen, so no level can be opened", this);
    }

    // The order of the last two steps matters: the star total is summed from counts that
    // DrawLevelObjectsOnMap writes into the rows. The camera is placed here only in SaveCurrent
    // mode; in WithNextLevel mode the drawing step moves it instead.
    PlaceCameraFromSavedPosition();
    DrawLevelObjectsOnMap();
    GetAllStartsAndUpdatePurchaseManager();
}

void LevelSelectionLogic::Start() {
    frontend::AudioManager* audio = frontend::AudioManager::Instance.Get();
    if (audio == nullptr) {
        engine::Log::Warning("LevelSelectionLogic: no AudioManager, so the map plays no menu music", this);
        return;
    }
    audio->CrossfadeMusic(audio->_menuMusic, true);
}

void LevelSelectionLogic::PlaceCameraFromSavedPosition() {
    frontend::CameraControls* controls = cam.Get();
    if (controls == nullptr ||
        controls->cameraPosition != frontend::CameraControls::CameraPosition::SaveCurrent)
        return;
    engine::PreferenceStore& prefs = engine::Prefs();
    // No entry is the normal case before any level was started from the map, so it returns without
    // a message. An entry that exists but yields no text is an error, reported below.
    if (!prefs.HasKey(kCurrentCamPosKey)) return;
    const std::optional<std::string> text = prefs.GetString(kCurrentCamPosKey);
    if (!text) {
        engine::Log::Error(std::string("LevelSelectionLogic: the saved \"") + std::string(kCurrentCamPosKey) +
                               "\" is malformed (not a text entry), so the map camera keeps its own default",
                           this);
        return;
    }
    const CameraPositionText::Read read = CameraPositionText::Decode(*text);
    if (!read.position) {
        engine::Log::Error(read.error, this);
        return;
    }
    // The zero vector (fewer than three floats) leaves the camera where it is; SetDefaultPos knows that.
    controls->SetDefaultPos(*read.position);
}

void LevelSelectionLogic::DrawLevelObjectsOnMap() {
    engine::PreferenceStore& prefs = engine::Prefs();
    for (LevelList& row : levelList) {
        const int index = row.LevelIndex;
        const std::string finishedKey = Data::FinishedKey(index, Mode::NORMAL);
        // Without a stored flag the row keeps the value it already has, whereas a stored 0 sets it
        // to false.
        if (prefs.HasKey(finishedKey)) row.isFinished = prefs.GetInt(finishedKey) == 1;
        const int normal = prefs.GetInt(Data::StarsCountKey(index, Mode::NORMAL));
        const int hard = prefs.GetInt(Data::StarsCountKey(index, Mode::HARD));
        // A hard result counts only together with a normal one: hard mode opens after a normal star.
        if (normal >= 1) {
            row.m_iStarsCount = normal;
            row.m_iHardModeFinished = hard;
        }
        // Every row starts out locked, so the pass below decides afresh from the star counts and a
        // stale value in the row has no effect.
        row.unlocked = false;
    }
    UnlockAndLockLevels(false);
}

// Opens levels in one forward pass. A row with at least one normal star opens the row after it
// before the loop gets there, so that row is drawn in its final state. With stars 2, 1, 0, 0 on
// levels 1 to 4, level 1 opens by rule, 1 opens 2, 2 opens 3, and 4 stays locked. Running the loop
// backwards would draw rows as locked and open them afterwards.
void LevelSelectionLogic::UnlockAndLockLevels(bool _bUnlockAll) {
    for (std::size_t i = 1; i < levelList.size(); ++i) {
        LevelList& row = levelList[i];
        const int number = static_cast<int>(i);
        if (i == 1 || _bUnlockAll) row.unlocked = true;

        if (row.m_iStarsCount >= 1) {
            const bool hasNext = i + 1 < levelList.size();
            engine::Log::Info("LevelSelectionLogic/DrawLevelObjectsOnMap: " + std::to_string(number) +
                                  (hasNext ? "True" : "False"),
                              this);
            if (hasNext) {
                LevelList& next = levelList[i + 1];
                next.unlocked = true;
                frontend::CameraControls* controls = cam.Get();
                // Each won level with a successor sets the position again, so the last one in the
                // list decides. In the example of stars 2, 1, 0, 0 the camera is sent to level 2
                // and then to level 3.
                if (controls != nullptr &&
                    controls->cameraPosition == frontend::CameraControls::CameraPosition::WithNextLevel) {
                    if (const engine::SpriteRenderer* marker = next.LevelObject.Get())
                        controls->SetDefaultPos(marker->GetTransform().Position());
                    else
                        engine::Log::Error("LevelSelectionLogic: level " + std::to_string(number + 1) +
                                               " has no LevelObject for the camera to centre on",
                                           this);
                }
            }
        }

        // Set in both directions, so a visual left active in the scene is hidden while its level
        // is locked.
        if (engine::Object* visual = row.LevelRelatedUnlockVisualObject.Get())
            visual->SetActive(row.unlocked);

        if (row.unlocked) {
            DecorateUnlocked(row, number);
        } else {
            // The message is only a report: the marker still receives the empty sprite reference.
            if (!row.levelSettings.LevelLocked)
                engine::Log::Error("level" + std::to_string(number) + " is not assigned", this);
            if (engine::SpriteRenderer* marker = row.LevelObject.Get())
                marker->sprite = row.levelSettings.LevelLocked;
        }
    }
}

// Gives an open level its badge, as a child of the row's Stats object, and its open picture. The
// two are independent: a missing template or Stats costs the badge alone. levelNumber serves only
// the error text.
void LevelSelectionLogic::DecorateUnlocked(LevelList& row, int levelNumber) {
    const LevelAchievemntsUnlock* badgeTemplate = m_levelAchievemntsUnlock.Get();
    engine::Object* stats = row.Stats.Get();
    if (badgeTemplate == nullptr || stats == nullptr) {
        engine::Log::Error("LevelSelectionLogic: level " + std::to_string(levelNumber) +
                               " gets no star badge: " +
                               (badgeTemplate == nullptr ? "m_levelAchievemntsUnlock is not set"
                                                         : "its row has no Stats object"),
                           this);
    } else {
        engine::Object& copy = engine::Instantiate(badgeTemplate->GetObject(), &stats->GetTransform());
        if (LevelAchievemntsUnlock* badge = copy.GetComponent<LevelAchievemntsUnlock>()) {
            // The counts are passed on as they stand in the row, so they must be loaded before
            // this runs.
            badge->UnlockNormalMode(row.m_iStarsCount);
            badge->UnlockHardMode(row.m_iHardModeFinished);
        }
    }
    if (engine::SpriteRenderer* marker = row.LevelObject.Get())
        marker->sprite = row.levelSettings.LevelUnlocked;
}

void LevelSelectionLogic::GetAllStartsAndUpdatePurchaseManager() {
    int levelStars = 0;
    // Normal and hard stars weigh the same: rows with 3 and 1, and with 2 and 0, give 6.
    for (const LevelList& row : levelList) levelStars += row.m_iStarsCount + row.m_iHardModeFinished;
    ProgressionManager* manager = ProgressionManager::Instance.Get();
    if (manager == nullptr) {
        engine::Log::Error("LevelSelectionLogic: no ProgressionManager to hand " +
                               std::to_string(levelStars) + " level stars to",
                           this);
        return;
    }
    // Level stars only: the manager adds the non-level stars into the spendable ones itself, so handing
    // them over here as well would count them twice.
    manager->UpdateCollectedStars(levelStars);
}

// ---------------------------------------------------------------------------------------------
// The level panel

const LevelList* LevelSelectionLogic::LastClickedLevel() const {
    // A negative number means no level was clicked. The upper bound is checked as well because
    // rows can be dropped from the list. The pointer goes into levelList, so erasing or adding
    // rows can leave it dangling.
    if (_lastClickedLevel < 0 || static_cast<std::size_t>(_lastClickedLevel) >= levelList.size())
        return nullptr;
    return &levelList[static_cast<std::size_t>(_lastClickedLevel)];
}

bool LevelSelectionLogic::IsLevelUnlocked(int levelNumber) const noexcept {
    // A number outside the list just reads as locked, without the error that Row logs.
    if (levelNumber < 0 || static_cast<std::size_t>(levelNumber) >= levelList.size()) return false;
    return levelList[static_cast<std::size_t>(levelNumber)].unlocked;
}

LevelList* LevelSelectionLogic::Row(int levelNumber, const char* operation) {
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one. Callers must handle nullptr; operation only names them in the log.
    if (levelNumber >= 0 && static_cast<std::size_t>(levelNumber) < levelList.size())
        return &levelList[static_cast<std::size_t>(levelNumber)];
    engine::Log::Error(std::string("LevelSelectionLogic/") + operation + ": no level " +
                           std::to_string(levelNumber) + " in levelList, which has " +
                           std::to_string(levelList.size()) + " rows",
                       this);
    return nullptr;
}

void LevelSelectionLogic::SetPanelShown(bool shown) {
    if (campaign::LevelSelectionScreen* panel = LevelSelectionScreen.Get())
        panel->GetObject().SetActive(shown);
}

void LevelSelectionLogic::ClickOnLevel(int levelNumber) {
    // A bad number leaves everything as it was, including the row remembered from an earlier
    // click.
    const LevelList* row = Row(levelNumber, "ClickOnLevel");
    if (row == nullptr) return;
    _lastClickedLevel = levelNumber;

    // Removing before adding keeps each button wired once however often a panel opens, so one press
    // starts the level once.
    if (engine::Button* normal = BtnStartNomralMode.Get()) {
        normal->RemoveListener(this, &LevelSelectionLogic::SelectNormalMode);
        normal->AddListener(this, &LevelSelectionLogic::SelectNormalMode);
    }
    if (engine::Button* hard = BtnStartHardMode.Get()) {
        hard->RemoveListener(this, &LevelSelectionLogic::SelectHardMode);
        hard->AddListener(this, &LevelSelectionLogic::SelectHardMode);
        // The same button serves every level, so its state is worked out again at each opening
        // from the row's normal stars.
        hard->interactable = row->m_iStarsCount >= 1;
    }

    if (frontend::AudioManager* audio = frontend::AudioManager::Instance.Get())
        audio->PlaySound(frontend::AudioManager::SoundType::CLICK, nullptr);
    // The story manager is optional and is looked up on this same object. It gets the row number,
    // not the build index.
    if (StoryManager* story = GetComponent<StoryManager>()) story->OnShowLevelStory(levelNumber);
    // Last, so that what sets itself up as the panel shows (the soldier pick) finds the clicked row.
    SetPanelShown(true);
}

void LevelSelectionLogic::SelectNormalMode() {
    // The mode has to be stored before the call, because LoadLevel takes no argument and reads it
    // from the member.
    m_selectedLevelMode = levelModeNormal;
    LoadLevel();
}

void LevelSelectionLogic::SelectHardMode() {
    m_selectedLevelMode = levelModeHard;
    LoadLevel();
}

void LevelSelectionLogic::LoadLevel() {
    // Looked up again by number at the press, so no pointer is kept while the panel is open.
    const LevelList* row = LastClickedLevel();
    if (row == nullptr) {
        engine::Log::Error("LevelSelectionLogic/LoadLevel: no level was clicked, so none is loaded", this);
        return;
    }
    // The level scene refers to this same asset, so the mode set here is the one its run reads.
    if (row->LevelData)
        row->LevelData->m_levelModeActive = m_selectedLevelMode;
    else
        engine::Log::Error("LevelSelectionLogic/LoadLevel: level " + std::to_string(_lastClickedLevel) +
                               " has no LevelData to store the chosen mode in",
                           this);
    // This is the build index of the scene, which need not equal the level's row number.
    engine::Engine::Get().LoadScene(row->LevelIndex);
    // The base position, not the object's: a shake under way only offsets the picture for a moment, and
    // saving that offset would move the map by it when the player comes back.
    if (const frontend::CameraControls* controls = cam.Get())
        engine::Prefs().SetString(kCurrentCamPosKey, CameraPositionText::Encode(controls->basePosition));
}

// Undoes ClickOnLevel: the listeners come off, the panel hides and the story manager is told. The
// clicked row number is kept, so LastClickedLevel still returns that row afterwards.
void LevelSelectionLogic::BackToMap() {
    if (engine::Button* normal = BtnStartNomralMode.Get())
        normal->RemoveListener(this, &LevelSelectionLogic::SelectNormalMode);
    if (engine::Button* hard = BtnStartHardMode.Get())
        hard->RemoveListener(this, &LevelSelectionLogic::SelectHardMode);
    SetPanelShown(false);
    if (StoryManager* story = GetComponent<StoryManager>()) story->OnClickBackButton();
}

// ---------------------------------------------------------------------------------------------
// Debug commands

void LevelSelectionLogic::UnlockAllLevels() {
    // Repeats the whole drawing pass with every row from 1 on forced open. Stars and saved entries
    // stay unchanged, so the next map set-up works out the locks from the results again.
    UnlockAndLockLevels(true);
}

void LevelSelectionLogic::UnlockToLevel(int _iUnlockTo) {
    // Clamping to 0 first keeps a negative argument from becoming a huge unsigned number and
    // setting off this warning.
    if (static_cast<std::size_t>(std::max(_iUnlockTo, 0)) > levelList.size()) {
        engine::Log::Warning("LevelSelectionLogic/UnlockToLevel: " + std::to_string(_iUnlockTo) +
                                 " is beyond the last level; every level is opened",
                             this);
    }
    // The bound is exclusive: 4 opens levels 1 to 3, and 1 or less opens none. Like
    // UnlockAllLevels this changes memory only, but it leaves the rows from the bound on and the
    // camera alone.
    for (int i = 1; i < _iUnlockTo && static_cast<std::size_t>(i) < levelList.size(); ++i) {
        LevelList& row = levelList[static_cast<std::size_t>(i)];
        row.unlocked = true;
        if (engine::Object* visual = row.LevelRelatedUnlockVisualObject.Get()) visual->SetActive(true);
        DecorateUnlocked(row, i);
    }
}

}  // namespace campaign
