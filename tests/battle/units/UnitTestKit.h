#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/ValueSystem/GlobalSettings.h"
#include "VeskEngine/ValueSystem/ValueData.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "frontend/AudioManager.h"

namespace unittest {

// What the event lists and signals of a unit saw, in order.
using Journal = std::vector<std::string>;

/// An event entry that writes "<name> <value>" (or just the name) into a journal.
class Note final : public VeskEngine::Events::IEvent,
                   public VeskEngine::Events::IIntegerEvent,
                   public VeskEngine::Events::IFloatEvent {
public:
    Note(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    void Execute(engine::Transform* emitter) override {
        m_journal.push_back(m_name + " @" + Emitter(emitter));
    }
    void Execute(engine::Transform* emitter, int value) override {
        m_journal.push_back(m_name + " " + std::to_string(value) + " @" + Emitter(emitter));
    }
    void Execute(engine::Transform* emitter, float value) override {
        m_journal.push_back(m_name + " " + std::to_string(value) + " @" + Emitter(emitter));
    }

private:
    static std::string Emitter(engine::Transform* emitter) { return emitter ? emitter->Name() : "-"; }
    std::string m_name;
    Journal& m_journal;
};

template <class Kind>
std::unique_ptr<Kind> MakeNote(std::string name, Journal& journal) {
    return std::make_unique<Note>(std::move(name), journal);
}

/// A value definition made in code, as the content loader would make it.
template <class D>
std::shared_ptr<D> Def(std::string name) {
    auto def = std::make_shared<D>();
    def->SetName(std::move(name));
    return def;
}

/// The global value store, set up at once.
inline VeskValueSystem::GlobalSettings& MakeSettings(engine::testing::World& world) {
    return world.Create("Settings").AddComponent<VeskValueSystem::GlobalSettings>();
}

/// The audio service with one named clip for every hurt and death kind.
inline frontend::AudioManager& MakeAudio(engine::testing::World& world) {
    engine::Object& object = world.Create("Audio");
    auto& audio = object.AddComponent<frontend::AudioManager>();
    audio._UiAudioSource = &object.AddComponent<engine::AudioSource>();
    auto clip = [](const char* name) {
        auto c = std::make_shared<engine::AudioClip>();
        c->SetName(name);
        return frontend::ClipList{c};
    };
    audio._hurthootSound = clip("hurt-body");
    audio._hurtArmortSound = clip("hurt-armor");
    audio._hurtWoodenSound = clip("hurt-wooden");
    audio._dieDefaultSound = clip("die-default");
    audio._dieWoodenSound = clip("die-wooden");
    return audio;
}

/// The clips started on sources of `object`, oldest first.
inline std::vector<std::string> SoundsOn(const std::string& object) {
    std::vector<std::string> clips;
    for (const auto& played : engine::AudioSystem::Get().History())
        if (played.object == object) clips.push_back(played.clip);
    return clips;
}

/// An animation controller declaring the unit triggers.
inline engine::Animator& AddUnitAnimator(engine::Object& object) {
    auto& animator = object.AddComponent<engine::Animator>();
    for (const char* name : {"Hit", "Shoot", "Death"})
        animator.parameters.push_back({name, engine::AnimatorParameterType::Trigger});
    return animator;
}

/// The triggers fired on `animator`, in order.
inline std::vector<std::string> Triggers(const engine::Animator& animator) {
    std::vector<std::string> out;
    for (const auto& call : animator.History())
        if (call.type == engine::AnimatorParameterType::Trigger) out.push_back(call.parameter);
    return out;
}

/// An enemy standing at `position` (not started: it only needs a place and health here).
inline battle::EnemyScript& MakeEnemy(engine::testing::World& world, const std::string& name,
                                      engine::Vector3 position, int health = 4) {
    engine::Object& object = world.Create(name);
    object.GetTransform().SetPosition(position);
    auto& enemy = object.AddComponent<battle::EnemyScript>();
    enemy._health = health;
    return enemy;
}

}  // namespace unittest
