#pragma once

// A level built in code for the match, menu and speed tests: the match controller with its main base,
// the spawner on one lane, the menu with its panels and buttons, the soldier pool (no slots) carrying
// the fast-forward switch, the audio service and the wallet, in a scene of build index 3.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/match/FastForward.h"
#include "battle/match/GameManager.h"
#include "battle/match/ITutorialComponent.h"
#include "battle/match/MenuManager.h"
#include "battle/pool/PoolScript.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/testing/CodeScenes.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AudioManager.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace matchtest {

using battle::FastForward;
using battle::GameManager;
using battle::MenuManager;
using engine::Object;
using engine::Ref;
using State = battle::MenuManager::GameStateEnum;

/// Stands in for the running tutorial: a row of steps, each with its text asset (or none).
class StepTutorial final : public engine::Component, public battle::ITutorialComponent {
public:
    [[nodiscard]] bool HasCurrentTutorialPoint() const override { return current < steps.size(); }
    [[nodiscard]] std::shared_ptr<const engine::Asset> CurrentTutorialTextObject() const override {
        return HasCurrentTutorialPoint() ? steps[current] : nullptr;
    }
    [[nodiscard]] std::string CurrentTutorialPointText() const override {
        return HasCurrentTutorialPoint() ? "TutorialPoint " + std::to_string(current) : "";
    }
    void ProceedWithTutorial() override { ++current; }

    std::vector<std::shared_ptr<const engine::Asset>> steps;
    std::size_t current = 0;
};

/// Counts its runs, with the emitter's name.
class RecordingEvent final : public VeskEngine::Events::IEvent {
public:
    explicit RecordingEvent(std::shared_ptr<std::vector<std::string>> runs) : m_runs(std::move(runs)) {}
    void Execute(engine::Transform* emitter) override {
        m_runs->push_back(emitter != nullptr ? emitter->Name() : "(none)");
    }

private:
    std::shared_ptr<std::vector<std::string>> m_runs;
};

/// A named clip.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->SetName(name);
    clip->length = 30.0f;
    return clip;
}

/// What a level puts together for its match, menus and speed.
struct LevelOptions {
    bool startPanel = true;        ///< m_bPauseGameAtStart false: the start panel holds the level
    bool fastForwardFirst = true;  ///< FastForward starts before the menu's start panel stops time
    bool listWonAndLost = true;    ///< _gameStateList names GAME_WON and GAME_OVER as well as PAUSE_GAME
    battle::LevelModeData::LevelMode mode = battle::LevelModeData::LevelMode::NORMAL;
    int starsToEarn = 3;
    /// One wave with this many raiders; 0 leaves the spawner waiting for an outside start.
    int raiders = 0;
};

/// A level that starts at once: no start panel holds it.
[[nodiscard]] inline LevelOptions StartingAtOnce() {
    LevelOptions options;
    options.startPanel = false;
    return options;
}

class Level {
public:
    explicit Level(engine::testing::World& world, LevelOptions options = {}) : m_world(world) {
        for (const char* name : {"map", "level-1", "level-2", "level-3"})
            m_scenes.Add(name, [] { return std::vector<std::unique_ptr<Object>>{}; });
        world.GetEngine().SetSceneSource(&m_scenes);
        std::string error;
        if (!world.LoadScene(3, error)) ADD_FAILURE() << error;

        wallet = &wavetest::MakeWallet(world);
        MakeAudio();
        lane = &wavetest::MakeLane(world, "Lane", {{-4, 0}, {0, 0}, {4, 0}});

        mode = std::make_shared<battle::LevelModeData>();
        mode->SetName(options.mode == battle::LevelModeData::LevelMode::HARD ? "hard" : "normal");
        mode->m_levelMode = options.mode;
        mode->StarsToEarn = options.starsToEarn;
        mode->m_imageMode = std::make_shared<engine::Sprite>();
        mode->m_imageMode->SetName("mode picture");
        level->SetName("level-3");
        level->SetActiveMode(mode);
        if (options.raiders > 0)
            level->enemyWaves = {wavetest::Wave(0, 1.0f, {wavetest::Entry(raider.get(), options.raiders)})};

        if (options.fastForwardFirst) MakePool();
        MakeMenu(options);
        if (!options.fastForwardFirst) MakePool();

        Object& gateObject = world.Create("Gate");
        gate = &gateObject.AddComponent<battle::BaseUnit>();
        gate->_health = 100;

        Object& spawnerObject = world.Create("Spawner");
        spawner = &spawnerObject.AddComponent<battle::SpawnManager>();
        spawner->_levelData = level;
        spawner->_laneScripts = {lane};
        spawner->m_bTriggerStartSpawnExternal = options.raiders == 0;

        Object& matchObject = world.Create("Match");
        match = &matchObject.AddComponent<GameManager>();
        match->_bossBaseUnit = gate;
        match->m_liGameWonEvents.push_back(std::make_unique<RecordingEvent>(winEvents));
    }

    ~Level() { m_world.GetEngine().SetSceneSource(nullptr); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    /// The main base's health left, out of 100 (after it has started).
    void SetGateHealth(int health) { gate->_health = health; }

    /// The title key the menu panel shows.
    [[nodiscard]] std::string Title() const { return title->StringReference.KeyName(); }
    /// Which of the menu panel's buttons are shown, as "resume restart map" (shown ones only).
    [[nodiscard]] std::string Buttons() const {
        std::string out;
        for (auto [button, name] : {std::pair{resume, "resume"}, {restart, "restart"}, {map, "map"}})
            if (button->GetObject().ActiveSelf()) out += out.empty() ? name : std::string(" ") + name;
        return out;
    }
    [[nodiscard]] bool PanelShown() const { return menuPanel->ActiveSelf(); }
    [[nodiscard]] bool StartPanelShown() const { return startPanel->ActiveSelf(); }
    /// Every clip the audio service started, "name" or "name (loop)", in order.
    [[nodiscard]] std::vector<std::string> Music() const {
        std::vector<std::string> out;
        for (const auto& played : engine::AudioSystem::Get().History())
            out.push_back(played.clip + (played.loop ? " (loop)" : ""));
        return out;
    }
    [[nodiscard]] std::vector<int> StarsShown() const {
        std::vector<int> out;
        for (const auto& call : stars->History())
            if (call.parameter == "StarsCount") out.push_back(static_cast<int>(call.value));
        return out;
    }

    engine::testing::World& m_world;
    engine::testing::CodeScenes m_scenes;
    std::unique_ptr<Object> raider = wavetest::MakeEnemyTemplate("Raider", 0.0f, 4, 50);
    std::shared_ptr<battle::LevelData> level = std::make_shared<battle::LevelData>();
    std::shared_ptr<battle::LevelModeData> mode;
    std::shared_ptr<std::vector<std::string>> winEvents = std::make_shared<std::vector<std::string>>();
    /// How often the menus asked the pool to close the soldier chooser.
    /// Whether the pool's chooser popup still shows its remove button (it shows from the level's start,
    /// as if a figure had opened it).
    [[nodiscard]] bool ChooserShown() const { return chooserRemove->GetObject().ActiveSelf(); }

    battle::PointScript* wallet = nullptr;
    battle::LaneScript* lane = nullptr;
    frontend::AudioManager* audio = nullptr;
    battle::PoolScript* pool = nullptr;
    engine::Button* chooserRemove = nullptr;
    FastForward* fastForward = nullptr;
    MenuManager* menu = nullptr;
    Object* menuPanel = nullptr;
    Object* startPanel = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* map = nullptr;
    engine::Button* start = nullptr;
    VeskEngine::Localization::LocalizedTextLabel* title = nullptr;
    engine::Animator* stars = nullptr;
    engine::Image* modeImage = nullptr;
    battle::BaseUnit* gate = nullptr;
    battle::SpawnManager* spawner = nullptr;
    GameManager* match = nullptr;

private:
    void MakeAudio() {
        Object& object = m_world.Create("Audio");
        auto& ui = m_world.GetEngine()
                       .CreateObject("UI", &object.GetTransform())
                       .AddComponent<engine::AudioSource>();
        auto& music = m_world.GetEngine()
                          .CreateObject("Music", &object.GetTransform())
                          .AddComponent<engine::AudioSource>();
        auto& fading = m_world.GetEngine()
                           .CreateObject("Music 2", &object.GetTransform())
                           .AddComponent<engine::AudioSource>();
        audio = &object.AddComponent<frontend::AudioManager>();
        audio->_UiAudioSource = &ui;
        audio->_mainMusicAudioSource = &music;
        audio->_mainMusicAudioSourceForFading = &fading;
        audio->_levelMusic = Clip("level music");
        audio->_levelWonMusic = Clip("won music");
        audio->_levelLostMusic = Clip("lost music");
        audio->fadeDuration = 0.5f;
    }

    void MakePool() {
        Object& object = m_world.Create("Pool");
        object.SetActive(false);  // the pool wakes with its types
        pool = &object.AddComponent<battle::PoolScript>();
        pool->_untrainedSoldier = std::make_shared<battle::SoldierTypeObject>(
            battle::SoldierTypeObject::Values{.SoldierType = battle::SoldierType::Untrained});
        pool->_disabledSoldier = std::make_shared<battle::SoldierTypeObject>(
            battle::SoldierTypeObject::Values{.SoldierType = battle::SoldierType::Disabled});
        fastForward = &object.AddComponent<FastForward>();
        Object& chooser = m_world.GetEngine().CreateObject("Chooser", &object.GetTransform());
        auto& popup = chooser.AddComponent<battle::ChooseBetweenPoolSoldiersScript>();
        chooserRemove = &MakeButton("Remove", chooser);
        popup._removeButton = chooserRemove;
        pool->_chooseBetweenPoolSoldiersScript = &popup;
        object.SetActive(true);
        chooserRemove->GetObject().SetActive(true);
    }

    engine::Button& MakeButton(const std::string& name, Object& parent) {
        return m_world.GetEngine().CreateObject(name, &parent.GetTransform()).AddComponent<engine::Button>();
    }

    void MakeMenu(const LevelOptions& options) {
        engine::Engine& engine = m_world.GetEngine();
        Object& canvas = m_world.Create("Canvas");
        menuPanel = &engine.CreateObject("Menu panel", &canvas.GetTransform());
        Object& titleObject = engine.CreateObject("Title", &menuPanel->GetTransform());
        titleObject.AddComponent<engine::Text>();
        title = &titleObject.AddComponent<VeskEngine::Localization::LocalizedTextLabel>();
        resume = &MakeButton("Resume", *menuPanel);
        restart = &MakeButton("Restart", *menuPanel);
        map = &MakeButton("Map", *menuPanel);
        stars = &engine.CreateObject("Stars", &menuPanel->GetTransform()).AddComponent<engine::Animator>();
        stars->parameters = {{"StarsCount", engine::AnimatorParameterType::Int}};
        modeImage = &engine.CreateObject("Mode", &menuPanel->GetTransform()).AddComponent<engine::Image>();
        pause = &MakeButton("Pause", canvas);
        startPanel = &engine.CreateObject("Start panel", &canvas.GetTransform());
        startPanel->SetActive(false);
        start = &MakeButton("Start", *startPanel);

        menu = &canvas.AddComponent<MenuManager>();
        menu->_pauseMenuUI = menuPanel;
        menu->_pauseButton = pause;
        menu->_resumeButton = resume;
        menu->_rewindButton = restart;
        menu->_backToMap = map;
        menu->_uiText = title;
        menu->_startUiSceneObject = startPanel;
        menu->_purchaseSoldierStartButton = start;
        menu->_animStarsCount = stars;
        menu->m_imageMode = modeImage;
        menu->m_bPauseGameAtStart = !options.startPanel;
        menu->_gameStateList = {{State::PAUSE_GAME}};
        if (options.listWonAndLost) {
            menu->_gameStateList.push_back({State::GAME_WON});
            menu->_gameStateList.push_back({State::GAME_OVER});
        }
    }
};

}  // namespace matchtest
