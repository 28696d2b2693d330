#pragma once

#include <memory>
#include <vector>

#include "battledata/LevelData.h"
#include "campaign/ILevelSelectionLogic.h"
#include "campaign/LevelAchievemntsUnlock.h"
#include "campaign/LevelList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/Button.h"
#include "frontend/CameraControls.h"

namespace campaign {

class LevelSelectionScreen;

/// The level map's controller. Every time the map scene is set up it reads the saved level results back
/// into its rows, works out which levels are open (level 1 always; level i + 1 once level i has a
/// normal-mode star), decorates every marker (its picture, its unlock visual, a star badge on an open
/// level), places the map camera and hands the level stars to the progression manager. None of that is
/// stored: only the results and the camera position ("currentCamPos") outlast the map.
///
/// A press on an open level's marker opens the level panel with the level's story and soldier pick and
/// wires the panel's start buttons; a start button stores the chosen mode in the level's data asset,
/// asks for the level's scene after the frame and saves the camera position.
///
/// Row i of `levelList` is level number i; row 0 is a placeholder that is never opened or decorated.
///
/// Loading from content (OnValidate, not at run time): rows after row 0 that name nothing at all (no
/// marker, Stats, unlock visual, level data or sprite) are dropped with a warning, since the rows after
/// one move up a level number; row 0 stays whatever it holds, its place is what numbers the levels. The
/// start buttons, when the file leaves them empty, are taken from the panel named in
/// `LevelSelectionScreen`; a panel that names this controller copies itself and its buttons in as well.
/// Objects built in code set the fields as a loaded scene has them.
///
/// Set-up runs in Awake, at execution order 0: after the value store, the progression manager, the audio
/// service and the camera controls (all below 0), so the camera it places and the manager it hands the
/// stars to are set up already; the progression cards read the stars in their Start, after every wake.
class LevelSelectionLogic final : public engine::Component, public ILevelSelectionLogic {
public:
    template <class V>
    void Reflect(V& v);

    /// The running map controller; absent once it is destroyed, never cleared. Claiming it also claims
    /// ILevelSelectionLogic::Instance.
    static inline engine::SceneService<LevelSelectionLogic> Instance;

    /// Takes the role (a second controller removes only its own component), finds the main camera's
    /// controls, hides the panel, places the camera from the saved position, decorates the map and hands
    /// the level stars to the progression manager.
    void Awake() override;
    /// Crossfades the audio service to its menu music, looped.
    void Start() override;
    /// Drops the empty rows and takes the start buttons from the panel (see the class comment).
    void OnValidate() override;

    /// The row of the level whose panel was opened last; nullptr before any. Valid for the current call.
    [[nodiscard]] const LevelList* LastClickedLevel() const override;

    /// Reads every row's results back, locks every row, then UnlockAndLockLevels(false).
    void DrawLevelObjectsOnMap();
    /// Opens level 1 (every level from 1 with `_bUnlockAll`) and the level after each one with a
    /// normal-mode star, in ascending order, and decorates each row; each open row gets a new badge.
    void UnlockAndLockLevels(bool _bUnlockAll);
    /// Hands the stars of all level results (both modes, row 0 included) to the progression manager as
    /// its collected stars; the non-level stars it adds itself.
    void GetAllStartsAndUpdatePurchaseManager();

    /// Opens the level panel of level number `levelNumber` (a marker press): records the row, wires the
    /// start buttons once, lets the hard button work only after a normal-mode star, clicks, shows the
    /// level's story and then the panel.
    void ClickOnLevel(int levelNumber);
    /// Start button of the normal mode: chooses `levelModeNormal` and loads the level.
    void SelectNormalMode();
    /// Start button of the hard mode: chooses `levelModeHard` and loads the level.
    void SelectHardMode();
    /// Stores the chosen mode in the clicked level's data, asks for its scene after this frame and saves
    /// the camera's position under "currentCamPos".
    void LoadLevel();
    /// The panel's back button: unwires the start buttons, hides the panel and the story's slots.
    void BackToMap();

    /// Whether row `levelNumber` is open; false for a number without a row.
    [[nodiscard]] bool IsLevelUnlocked(int levelNumber) const noexcept;

    /// Debug: opens and decorates levels 1 to `_iUnlockTo` - 1 (each with a further badge). The results
    /// and the stars stay as they are; the next set-up of the map works everything out again.
    void UnlockToLevel(int _iUnlockTo);
    /// Debug: UnlockAndLockLevels(true).
    void UnlockAllLevels();

    // Editor fields.
    std::vector<LevelList> levelList;
    /// Template of the star badge placed under an open level's Stats object.
    engine::Ref<LevelAchievemntsUnlock> m_levelAchievemntsUnlock;
    engine::Ref<campaign::LevelSelectionScreen> LevelSelectionScreen;
    engine::Ref<engine::Button> BtnStartNomralMode;
    engine::Ref<engine::Button> BtnStartHardMode;
    std::shared_ptr<battle::LevelModeData> levelModeNormal;
    std::shared_ptr<battle::LevelModeData> levelModeHard;

    // State.
    /// The main camera's controls, looked up at set-up.
    engine::Ref<frontend::CameraControls> cam;
    /// The mode chosen by the last start-button press.
    std::shared_ptr<battle::LevelModeData> m_selectedLevelMode;
    /// Nothing reads or writes it.
    int UnlockTo = 0;

private:
    /// Row `levelNumber`, or nullptr (with an error naming `operation`) when there is none.
    [[nodiscard]] LevelList* Row(int levelNumber, const char* operation);
    /// The marker shows its open picture and the row a new badge with its stars.
    void DecorateUnlocked(LevelList& row, int levelNumber);
    void PlaceCameraFromSavedPosition();
    void SetPanelShown(bool shown);

    int _lastClickedLevel = -1;  // the row of the last opened panel; -1 before any
};

template <class V>
void LevelSelectionLogic::Reflect(V& v) {
    v("levelList", levelList);
    v("m_levelAchievemntsUnlock", m_levelAchievemntsUnlock);
    v("LevelSelectionScreen", LevelSelectionScreen);
    v("BtnStartNomralMode", BtnStartNomralMode);
    v("BtnStartHardMode", BtnStartHardMode);
    v("levelModeNormal", levelModeNormal);
    v("levelModeHard", levelModeHard);
    v.Method("BackToMap", &LevelSelectionLogic::BackToMap);
    v.Method("UnlockToLevel", &LevelSelectionLogic::UnlockToLevel);
    v.Method("UnlockAllLevels", &LevelSelectionLogic::UnlockAllLevels);
    v.Method("ClickOnLevel", &LevelSelectionLogic::ClickOnLevel);
    v.Method("SelectNormalMode", &LevelSelectionLogic::SelectNormalMode);
    v.Method("SelectHardMode", &LevelSelectionLogic::SelectHardMode);
    v.Method("GetAllStartsAndUpdatePurchaseManager",
             &LevelSelectionLogic::GetAllStartsAndUpdatePurchaseManager);
}

}  // namespace campaign
