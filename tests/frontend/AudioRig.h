#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "frontend/AudioManager.h"

namespace frontend::testing {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogLevel;
using engine::Object;
using SoundType = AudioManager::SoundType;
using MusicType = AudioManager::MusicType;
using HurtType = AudioManager::HurtType;
using ShootType = AudioManager::ShootType;
using DieType = AudioManager::DieType;

/// A clip asset made in code; long by default so that music never ends inside a test.
inline std::shared_ptr<AudioClip> MakeClip(std::string name, float length = 100.0f) {
    auto clip = std::make_shared<AudioClip>();
    clip->SetName(std::move(name));
    clip->length = length;
    return clip;
}

/// The service object as a scene holds it: the manager on the root, its three sources on children, the
/// four music clips set, main music at volume 0.8 and the second music source at 0.6.
struct ServiceTree {
    std::unique_ptr<Object> root;
    AudioManager* manager = nullptr;
    AudioSource* ui = nullptr;
    AudioSource* main = nullptr;
    AudioSource* second = nullptr;
};

inline ServiceTree BuildService(const std::string& name = "Audio") {
    ServiceTree tree;
    tree.root = Object::Make(name);
    auto addSource = [&](const char* child) {
        return &tree.root->AddChild(Object::Make(child)).AddComponent<AudioSource>();
    };
    tree.ui = addSource("UI");
    tree.main = addSource("Music");
    tree.second = addSource("MusicFade");
    tree.main->volume = 0.8f;
    tree.second->volume = 0.6f;
    AudioManager& m = tree.root->AddComponent<AudioManager>();
    tree.manager = &m;
    m._UiAudioSource = tree.ui;
    m._mainMusicAudioSource = tree.main;
    m._mainMusicAudioSourceForFading = tree.second;
    m._menuMusic = MakeClip("menu");
    m._levelMusic = MakeClip("level");
    m._levelWonMusic = MakeClip("won");
    m._levelLostMusic = MakeClip("lost");
    m.m_v2PitchRange = {1.0f, 1.0f};
    return tree;
}

/// A live service in `world`'s active scene, woken like a scene load wakes it, after one frame has run
/// (so the frame time that the first step of a fade reads is one frame's).
class Rig {
public:
    explicit Rig(engine::testing::World& world) {
        ServiceTree tree = BuildService();
        object = tree.root.get();
        manager = tree.manager;
        ui = tree.ui;
        main = tree.main;
        second = tree.second;
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(tree.root));
        world.GetEngine().Adopt(std::move(roots));
        world.Step();
    }

    Object* object;
    AudioManager* manager;
    AudioSource* ui;
    AudioSource* main;
    AudioSource* second;
};

/// A world with a live service.
class AudioTest : public ::testing::Test {
protected:
    [[nodiscard]] static const std::vector<engine::AudioSystem::Played>& History() {
        return engine::AudioSystem::Get().History();
    }
    /// Objects named "TempAudio" at the root of the active scene.
    [[nodiscard]] int TempAudioCount() {
        int count = 0;
        for (const auto& root : world.GetEngine().ActiveScene().Roots())
            if (root->Name() == "TempAudio" && !root->IsBeingDestroyed()) ++count;
        return count;
    }
    /// Whether exactly this line was logged at this level.
    [[nodiscard]] bool LoggedExactly(LogLevel level, const std::string& message) const {
        for (const engine::LogEntry& e : world.LogLines())
            if (e.level == level && e.message == message) return true;
        return false;
    }

    engine::testing::World world;
    Rig rig{world};
    AudioManager& manager = *rig.manager;
};

}  // namespace frontend::testing
