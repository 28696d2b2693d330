#pragma once

#include <cstdint>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "engine/animation/Animator.h"
#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace battle {

/// The level's menu controller: the start panel that holds the level still until the player starts it,
/// the one menu panel that serves as pause menu, win panel and loss panel, the paused state with its time
/// scale (0 while paused, 1 after every resume), restarting the level, returning to the map, the Escape
/// key and the music that goes with them. The win and loss panels leave the time scale alone, so the
/// game runs on behind them.
/// A scene singleton: a second menu controller removes only its own component.
class MenuManager final : public engine::Component {
public:
    /// The menu panel's states; the names are also the localisation keys of the panel's title.
    enum class GameStateEnum : std::int32_t { PAUSE_GAME = 0, GAME_WON = 1, GAME_OVER = 2 };

    /// One state the menu supports, as the level lists them.
    struct GameStateType {
        template <class V>
        void Reflect(V& v) {
            v("GameStateEnum", GameStateEnum);
        }
        MenuManager::GameStateEnum GameStateEnum = MenuManager::GameStateEnum::PAUSE_GAME;
    };

    template <class V>
    void Reflect(V& v) {
        v("_pauseMenuUI", _pauseMenuUI);
        v("_pauseButton", _pauseButton);
        v("_resumeButton", _resumeButton);
        v("_backToMap", _backToMap);
        v("_rewindButton", _rewindButton);
        v("_uiText", _uiText);
        v("_resumeStartGameButton", _resumeStartGameButton);
        v("_startUiSceneObject", _startUiSceneObject);
        v("_purchaseSoldierStartButton", _purchaseSoldierStartButton);
        v("m_bPauseGameAtStart", m_bPauseGameAtStart);
        v("_gameStateList", _gameStateList);
        v("_isPaused", _isPaused);
        v("_animStarsCount", _animStarsCount);
        v("m_imageMode", m_imageMode);
        v.Method("Pause", &MenuManager::Pause);
        v.Method("Resume", &MenuManager::Resume);
        v.Method("PauseGame", &MenuManager::PauseGame);
        v.Method("LeavePause", &MenuManager::LeavePause);
        v.Method("LoadMap", &MenuManager::LoadMap);
        v.Method("RestartLevel", &MenuManager::RestartLevel);
        v.Method("SetupStartUI", &MenuManager::SetupStartUI);
        v.Method("HideTutorialStartupUI", &MenuManager::HideTutorialStartupUI);
    }

    /// The scene's menu controller; never cleared, so it tests absent once its scene is gone.
    static inline engine::SceneService<MenuManager> Instance;

    // Hooks.
    /// The first menu controller becomes Instance; a later one, while the first exists, removes its own
    /// component.
    void Awake() override;
    /// Hides the menu panel, wires the buttons, opens the start panel and crossfades to the level music.
    void Start() override;
    /// Escape resumes when paused and pauses otherwise; once the match has ended it leaves the end panel.
    void Update() override;
    /// Takes its listeners off the pause, resume, restart and map buttons.
    void OnDestroy() override;

    /// Whether the game is paused (start panel, pause menu or a pause event).
    [[nodiscard]] bool IsPaused() const noexcept { return _isPaused; }

    /// Stops time, opens the pause menu and fades the music out; nothing once the match has ended (the end
    /// panel stays).
    void Pause();
    /// Time scale 1, hides the menu panel and the start panel (taking its start listener off) and fades
    /// the music in.
    void Resume();
    /// Stops time with no panel and no music change.
    void PauseGame();
    /// Time scale 1 with no panel change.
    void LeavePause();
    /// Time scale 1, then the level map (build index 0) replaces the level after this frame.
    void LoadMap();
    /// Time scale 1, then the level's scene loads again after this frame.
    void RestartLevel();
    /// Opens the start panel with time stopped, unless the level starts at once.
    void SetupStartUI();
    /// Shows the menu panel in a state: its title, its buttons and, for the win, the stars and the won
    /// music; for the loss the lost music. A state the level does not list shows as the pause menu.
    /// The time scale is left as it is. The win and the loss end the match for the menus.
    void SetupMenuType(GameStateEnum gameStateType, int _starsCount);
    /// Does nothing.
    void HideTutorialStartupUI(bool hide);

    // Editor fields.
    engine::Ref<engine::Object> _pauseMenuUI;  ///< the menu panel: pause, win and loss
    engine::Ref<engine::Button> _pauseButton;
    engine::Ref<engine::Button> _resumeButton;
    engine::Ref<engine::Button> _backToMap;
    engine::Ref<engine::Button> _rewindButton;
    engine::Ref<VeskEngine::Localization::LocalizedTextLabel> _uiText;  ///< the menu panel's title
    engine::Ref<engine::Button> _resumeStartGameButton;                 ///< optional second resume button
    engine::Ref<engine::Object> _startUiSceneObject;                    ///< the start panel
    engine::Ref<engine::Button> _purchaseSoldierStartButton;            ///< the start panel's start button
    /// false (the default) opens the start panel and holds the level still; true starts it at once.
    bool m_bPauseGameAtStart = false;
    std::vector<GameStateType> _gameStateList;
    bool _isPaused = false;
    engine::Ref<engine::Animator> _animStarsCount;  ///< the win panel's stars; int parameter "StarsCount"
    engine::Ref<engine::Image> m_imageMode;         ///< the picture of the mode being played

private:
    void SetPaused(bool paused, float timeScale) noexcept;
    // The win or loss panel is up: pausing would turn it into the pause menu, whose Resume hides it for good.
    bool m_matchEnded = false;
    void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown);
};

}  // namespace battle

template <>
struct engine::EnumNames<battle::MenuManager::GameStateEnum> {
    using E = battle::MenuManager::GameStateEnum;
    static constexpr engine::EnumName<E> values[] = {
        {E::PAUSE_GAME, "PAUSE_GAME"}, {E::GAME_WON, "GAME_WON"}, {E::GAME_OVER, "GAME_OVER"}};
};
