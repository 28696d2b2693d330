#pragma once

// A battlefield for the gate-power tests, built in code: the global value store, the wallet, the
// match's enemy registry, the audio service, the camera controls, the menu with a start panel, the gate
// manager, gates, enemies standing still, power assets with their unlock keys, and power buttons with
// their labels and cooldown image.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/match/MenuManager.h"
#include "battle/points/PointScript.h"
#include "battle/powers/GateEffectData.h"
#include "battle/powers/GateEvents.h"
#include "battle/powers/GateManager.h"
#include "battle/units/GateUnit.h"
#include "battle/waves/EnemyScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AudioManager.h"
#include "frontend/CameraControls.h"
#include "frontend/CameraShakeData.h"
#include "tests/battle/BattleKit.h"
#include "tests/battle/waves/WaveTestKit.h"

namespace powertest {

using battle::GateEffectData;
using battle::GateEvents;
using battle::GateManager;
using battle::GateUnit;
using Action = battle::GateManager::GateAction;
using engine::Object;
using engine::Vector3;

// Quarters are exact in float and double, so cooldown and shield ends fall on whole frames.
constexpr double kFrame = 0.25;

/// Writes "<name> @<emitter>" into a shared journal on every run.
class Note final : public VeskEngine::Events::IEvent {
public:
    Note(std::string name, std::shared_ptr<std::vector<std::string>> journal)
        : m_name(std::move(name)), m_journal(std::move(journal)) {}
    void Execute(engine::Transform* emitter) override {
        m_journal->push_back(m_name + " @" + (emitter != nullptr ? emitter->Name() : "-"));
    }

private:
    std::string m_name;
    std::shared_ptr<std::vector<std::string>> m_journal;
};

/// A named clip of one second.
inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->SetName(name);
    clip->length = 1.0f;
    return clip;
}

/// A value definition made in code, as the loader would make it.
template <class D>
std::shared_ptr<D> Def(std::string name, bool saved = false) {
    auto def = std::make_shared<D>();
    def->SetName(std::move(name));
    def->saveInPrefs = saved;
    return def;
}

/// One power button and what it shows.
struct PowerButton {
    GateEvents* events = nullptr;
    engine::Button* button = nullptr;
    engine::Text* cost = nullptr;
    engine::Text* letter = nullptr;
    VeskEngine::Localization::LocalizedTextLabel* name = nullptr;
    engine::Image* cooldown = nullptr;
    /// What its OnButtonClicked ("clicked") and OnButtonReactivated ("reactivated") lists ran.
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();

    [[nodiscard]] bool Interactable() const { return button->interactable; }
    [[nodiscard]] int Reactivations() const {
        int count = 0;
        for (const std::string& line : *journal) count += line.rfind("reactivated", 0) == 0;
        return count;
    }
};

/// How a button is put into the scene.
struct ButtonOptions {
    bool withButton = true;          ///< a Button on the power's object
    bool assignButton = true;        ///< `button` names it (else the fallback finds it)
    bool startsInteractable = true;  ///< the button's interactable flag as the scene has it
};

class PowerField {
public:
    /// `startPanel`: the menu holds the level at its start panel (time scale 0) until resumed.
    explicit PowerField(int startPoints = 200, bool startPanel = false) {
        store = &world.Create("GlobalSettings").AddComponent<VeskValueSystem::GlobalSettings>();
        registry = &world.Create("Match").AddComponent<wavetest::RecordingRegistry>();
        wallet = &wavetest::MakeWallet(world, startPoints);
        MakeAudio();
        MakeCamera();
        MakeMenu(startPanel);
        Object& managerObject = world.Create("Gate Manager");
        managerObject.GetTransform().SetPosition({-10, 0, 0});
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<GateManager>();
        manager->m_bShieldEffectActive = shield;
        managerObject.SetActive(true);
        canvas = &world.Create("Canvas");
    }

    /// A gate tagged "Obstacle" with a trigger circle, listed with the manager; it stays in the scene at
    /// death (so it can be revived) unless `removedAtDeath`.
    GateUnit& AddGate(const std::string& name, Vector3 at, int health, bool removedAtDeath = false) {
        Object& object = world.Create(name);
        object.SetTag("Obstacle");
        object.GetTransform().SetPosition(at);
        auto& circle = object.AddComponent<engine::CircleCollider>();
        circle.radius = 0.5f;
        circle.isTrigger = true;
        auto& gate = object.AddComponent<GateUnit>();
        gate._health = health;
        gate._destroyOnUnitOnDeath = removedAtDeath;
        gate.m_bShieldValue = shield;
        manager->RegisterGate(gate);
        return gate;
    }

    /// An enemy standing at `at` (no lane), listed in the match's registry.
    battle::EnemyScript& AddEnemy(const std::string& name, Vector3 at, int health) {
        Object& object = world.Create(name);
        object.SetTag("Enemy");
        object.GetTransform().SetPosition(at);
        auto& animator = battle::testing::AddEnemyAnimator(object);
        auto& enemy = object.AddComponent<battle::EnemyScript>();
        enemy._health = health;
        enemy._animator = &animator;
        enemy.healthImage = &object.AddComponent<engine::Image>();
        registry->AllEnemies.emplace_back(&enemy);
        return enemy;
    }

    /// A power asset named `name` with its unlock key (set to `unlocked` in the store), one clip
    /// "<name> sound" and a shake.
    std::shared_ptr<GateEffectData> Power(const std::string& name, Action action, int cost,
                                          bool unlocked = true) {
        auto power = std::make_shared<GateEffectData>();
        power->SetName(name);
        power->_gateAction = action;
        power->_points = cost;
        power->_unlockedModifierData = Def<VeskValueSystem::BooleanValueData>(name + "Unlocked");
        store->SetValue(power->_unlockedModifierData, unlocked);
        power->m_liSoundGatePower = {Clip(name + " sound")};
        power->m_cameraShakeData = std::make_shared<frontend::CameraShakeData>();
        power->_gateDisplayName = name + "_NAME";
        power->_gateLetterName = name.substr(0, 1);
        power->_effectColor = {0.25f, 0.5f, 0.75f, 1.0f};
        return power;
    }

    /// A power button on the canvas, woken with every field set as a scene would set it.
    PowerButton AddButton(const std::string& name, std::shared_ptr<GateEffectData> power,
                          ButtonOptions options = {}) {
        engine::Engine& engine = world.GetEngine();
        Object& object = engine.CreateObject(name, &canvas->GetTransform());
        object.SetActive(false);
        PowerButton made;
        if (options.withButton) {
            made.button = &object.AddComponent<engine::Button>();
            made.button->interactable = options.startsInteractable;
        }
        made.cost = &engine.CreateObject(name + " Cost", &object.GetTransform()).AddComponent<engine::Text>();
        Object& nameObject = engine.CreateObject(name + " Name", &object.GetTransform());
        nameObject.AddComponent<engine::Text>();
        made.name = &nameObject.AddComponent<VeskEngine::Localization::LocalizedTextLabel>();
        made.letter =
            &engine.CreateObject(name + " Letter", &object.GetTransform()).AddComponent<engine::Text>();
        made.cooldown =
            &engine.CreateObject(name + " Cooldown", &object.GetTransform()).AddComponent<engine::Image>();
        made.events = &object.AddComponent<GateEvents>();
        GateEvents& events = *made.events;
        if (options.withButton && options.assignButton) events.button = made.button;
        events._gateEffectData = std::move(power);
        events._pointsText = made.cost;
        events._displayNameText = made.name;
        events._displayLetterText = made.letter;
        events._cooldownImage = made.cooldown;
        events.OnButtonClicked.push_back(std::make_unique<Note>("clicked", made.journal));
        events.OnButtonReactivated.push_back(std::make_unique<Note>("reactivated", made.journal));
        object.SetActive(true);
        return made;
    }

    /// Clicks the way a player does: only an interactable button reacts.
    static void Click(const PowerButton& power) { power.button->Click(); }

    /// Steps frames of kFrame until `done` holds, at most `limit` frames; the number stepped, or -1.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 200) {
        for (int frames = 0; frames <= limit; ++frames) {
            if (done()) return frames;
            world.Step(kFrame);
        }
        return -1;
    }

    /// Every clip started, "<object>: <clip>", oldest first.
    [[nodiscard]] static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (const auto& played : engine::AudioSystem::Get().History())
            out.push_back(played.object + ": " + played.clip);
        return out;
    }

    [[nodiscard]] bool ShieldOn() { return store->GetValue(shield); }

    // The loader-free world; everything below lives in it.
    engine::testing::World world;
    std::shared_ptr<VeskValueSystem::BooleanValueData> shield =
        Def<VeskValueSystem::BooleanValueData>("ShieldEffectActive");
    VeskValueSystem::GlobalSettings* store = nullptr;
    wavetest::RecordingRegistry* registry = nullptr;
    battle::PointScript* wallet = nullptr;
    frontend::AudioManager* audio = nullptr;
    frontend::CameraControls* camera = nullptr;
    battle::MenuManager* menu = nullptr;
    Object* startPanel = nullptr;
    GateManager* manager = nullptr;
    Object* canvas = nullptr;

private:
    void MakeAudio() {
        Object& object = world.Create("Audio");
        object.SetActive(false);
        audio = &object.AddComponent<frontend::AudioManager>();
        audio->_UiAudioSource = &object.AddComponent<engine::AudioSource>();
        audio->_trainVillager = {Clip("train villager")};
        engine::Engine& engine = world.GetEngine();
        audio->_mainMusicAudioSource =
            &engine.CreateObject("Music", &object.GetTransform()).AddComponent<engine::AudioSource>();
        audio->_mainMusicAudioSourceForFading =
            &engine.CreateObject("Music 2", &object.GetTransform()).AddComponent<engine::AudioSource>();
        audio->_levelMusic = Clip("level music");
        object.SetActive(true);
    }

    void MakeCamera() {
        Object& object = world.Create("Main Camera");
        object.SetActive(false);
        object.AddComponent<engine::Camera>();
        camera = &object.AddComponent<frontend::CameraControls>();
        object.SetActive(true);
    }

    void MakeMenu(bool withStartPanel) {
        Object& object = world.Create("Menu");
        object.SetActive(false);
        menu = &object.AddComponent<battle::MenuManager>();
        startPanel = &world.GetEngine().CreateObject("Start panel", &object.GetTransform());
        startPanel->SetActive(false);
        menu->_startUiSceneObject = startPanel;
        menu->m_bPauseGameAtStart = !withStartPanel;
        object.SetActive(true);
    }
};

}  // namespace powertest
