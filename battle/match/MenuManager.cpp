/*
 * Runs the level's start, pause, win and loss screens together with the time scale and the music.
 * Start wires the buttons and opens the start panel; after that, pausing and resuming go through
 * SetPaused, the one place here that writes the time scale. SetupMenuType fills a single shared
 * panel, called by Pause for the pause menu and by the match controller for the result. Once it
 * has shown a win or a loss, m_matchEnded blocks Pause and the Escape key, while the way back to
 * the map stays open.
 */
#include "battle/match/MenuManager.h"

#include <string>

#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "frontend/AudioManager.h"

namespace battle {
namespace {

std::string StateName(MenuManager::GameStateEnum state) {
    // The enumerator's name doubles as the localisation key of the title, so renaming an entry in
    // EnumNames changes which text is looked up.
    for (const auto& named : engine::EnumNames<MenuManager::GameStateEnum>::values)
        if (named.value == state) return std::string(named.name);
    return "PAUSE_GAME";
}

// Null when the scene has no audio manager; callers test for it, so the menus also work without
// music.
frontend::AudioManager* Audio() noexcept {
    return frontend::AudioManager::Instance.Get();
}

}  // namespace

void MenuManager::Awake() {
    if (!Instance.Claim(*this)) engine::Destroy(*this);
}

void MenuManager::Start() {
    if (_pauseMenuUI) _pauseMenuUI->SetActive(false);
    if (_pauseButton) _pauseButton->AddListener(this, &MenuManager::Pause);
    if (_resumeButton) _resumeButton->AddListener(this, &MenuManager::Resume);
    if (_resumeStartGameButton) _resumeStartGameButton->AddListener(this, &MenuManager::Resume);
    if (_rewindButton) _rewindButton->AddListener(this, &MenuManager::RestartLevel);
    if (_backToMap) _backToMap->AddListener(this, &MenuManager::LoadMap);
    SetupStartUI();
    if (frontend::AudioManager* audio = Audio()) audio->CrossfadeMusic(audio->_levelMusic, true);
}

void MenuManager::Update() {
    // The start panel counts as paused too, so Escape there goes to Resume and starts the level.
    if (m_matchEnded || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (_isPaused)
        Resume();
    else
        Pause();
}

void MenuManager::OnDestroy() {
    if (_pauseButton) _pauseButton->RemoveListener(this, &MenuManager::Pause);
    if (_resumeButton) _resumeButton->RemoveListener(this, &MenuManager::Resume);
    if (_rewindButton) _rewindButton->RemoveListener(this, &MenuManager::RestartLevel);
    if (_backToMap) _backToMap->RemoveListener(this, &MenuManager::LoadMap);
}

// Flag and scale change together because FastForward reads the flag through IsPaused. With the
// scale at 0 but the flag clear, its next Update would write its own speed and set time running
// again.
void MenuManager::SetPaused(bool paused, float timeScale) noexcept {
    engine::Time::SetTimeScale(timeScale);
    _isPaused = paused;
}

void MenuManager::Pause() {
    if (m_matchEnded) return;
    // Time is stopped here because SetupMenuType does not touch the time scale.
    SetPaused(true, 0.0f);
    SetupMenuType(GameStateEnum::PAUSE_GAME, 0);
    if (frontend::AudioManager* audio = Audio()) audio->FadeOutMusic();
}

void MenuManager::Resume() {
    // Scale 1 holds only until FastForward, if switched on, runs its next Update and continues
    // from its own currentSpeed. From 1.8 towards 2 with a step of 0.1, it writes 1.82.
    SetPaused(false, 1.0f);
    if (_pauseMenuUI) _pauseMenuUI->SetActive(false);
    if (_startUiSceneObject) {
        // Undoes the AddListener of SetupStartUI, so the start button is wired only while its
        // panel is open.
        if (_purchaseSoldierStartButton)
            _purchaseSoldierStartButton->RemoveListener(this, &MenuManager::Resume);
        _startUiSceneObject->SetActive(false);
    }
    if (frontend::AudioManager* audio = Audio()) audio->FadeInMusic();
}

void MenuManager::PauseGame() {
    SetPaused(true, 0.0f);
}

void MenuManager::LeavePause() {
    SetPaused(false, 1.0f);
}

void MenuManager::LoadMap() {
    // The time scale belongs to engine::Time and not to this component, so the 0 set by a pause is
    // put back to 1 before the level is left.
    SetPaused(false, 1.0f);
    engine::Engine::Get().LoadScene(0);
}

void MenuManager::RestartLevel() {
    SetPaused(false, 1.0f);
    engine::Engine& engine = engine::Engine::Get();
    engine.LoadScene(engine.ActiveScene().Name());
}

void MenuManager::SetupStartUI() {
    // A set flag skips the panel and leaves time running.
    if (m_bPauseGameAtStart) return;
    // Without its panel nothing but Escape could start the level again, so it is not held still.
    if (!_startUiSceneObject) {
        engine::Log::Error(
            "MenuManager/SetupStartUI: no _startUiSceneObject (the start panel); the level "
            "starts at once",
            &GetObject());
        return;
    }
    _startUiSceneObject->SetActive(true);
    SetPaused(true, 0.0f);
    if (_purchaseSoldierStartButton) _purchaseSoldierStartButton->AddListener(this, &MenuManager::Resume);
}

void MenuManager::SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (button) button->GetObject().SetActive(shown);
}

void MenuManager::SetupMenuType(GameStateEnum gameStateType, int _starsCount) {
    if (_pauseMenuUI)
        _pauseMenuUI->SetActive(true);
    else
        engine::Log::Error("MenuManager/SetupMenuType: no _pauseMenuUI (the menu panel)", &GetObject());
    // All three buttons are hidden first, so each state below has to show only its own and nothing
    // remains from the state shown before.
    SetButtonShown(_resumeButton, false);
    SetButtonShown(_rewindButton, false);
    SetButtonShown(_backToMap, false);

    if (m_imageMode) {
        const engine::Ref<SpawnManager> spawner = SpawnManager::Instance.Get();
        const std::shared_ptr<LevelData> level = spawner ? spawner->LevelData() : nullptr;
        if (level && level->LevelModeActive()) m_imageMode->sprite = level->LevelModeActive()->ModeImage();
    }

    // Title, buttons, music and m_matchEnded follow this value and not the argument. If GAME_WON
    // is missing from _gameStateList, the panel opens as the pause menu and the match does not
    // count as ended here.
    GameStateEnum state = GameStateEnum::PAUSE_GAME;
    for (const GameStateType& listed : _gameStateList)
        if (listed.GameStateEnum == gameStateType) {
            state = listed.GameStateEnum;
            break;
        }

    if (_uiText) _uiText->UpdateLocalizedText(StateName(state));
    // The chooser popup closes under the menu.
    if (PoolScript* pool = PoolScript::Instance.Get())
        if (ChooseBetweenPoolSoldiersScript* popup = pool->ChooseBetweenPoolSoldiersScript().Get())
            popup->DisableAll();

    frontend::AudioManager* audio = Audio();
    switch (state) {
        case GameStateEnum::PAUSE_GAME:
            SetButtonShown(_resumeButton, true);
            SetButtonShown(_rewindButton, true);
            SetButtonShown(_backToMap, true);
            break;
        case GameStateEnum::GAME_WON:
            // From here on Pause does nothing, so the result panel cannot be turned into the pause
            // menu. A win offers only the way to the map, while a loss also offers a restart.
            m_matchEnded = true;
            SetButtonShown(_backToMap, true);
            if (_animStarsCount) _animStarsCount->SetInteger("StarsCount", _starsCount);
            if (audio != nullptr) audio->CrossfadeMusic(audio->_levelWonMusic, false);
            break;
        case GameStateEnum::GAME_OVER:
            m_matchEnded = true;
            SetButtonShown(_rewindButton, true);
            SetButtonShown(_backToMap, true);
            if (audio != nullptr) audio->CrossfadeMusic(audio->_levelLostMusic, false);
            break;
    }
}

void MenuManager::HideTutorialStartupUI(bool /*hide*/) {}

GW_REGISTER_COMPONENT(MenuManager);

}  // namespace battle
