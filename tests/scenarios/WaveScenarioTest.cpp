// Plays the shipped first level's waves headless on a bare copy of its field (two lanes, the spawner
// and the wallet; no defence, no gates, no start panel): enemies walking to the gate, enemies killed
// through their resistances for their rewards, and the win at the last death. The full level with its
// defence and menus plays in MatchScenarioTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "battle/points/PointScript.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/Damage.h"
#include "battledata/LevelData.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"

namespace {

using battle::DamageKind;
using battle::DamageMessage;
using battle::EnemyScript;
using battle::SpawnManager;
using engine::Ref;
using engine::Vector3;
using engine::testing::World;

constexpr double kFrame = 0.25;  // sums of quarter seconds are exact

// The shipped level's field without its defence and menus: the shipped waves (levels/level-1) on the
// shipped lanes, so the timings below are the spawner's alone.
constexpr const char* kBareField = R"json({
  "objects": [
    {
      "name": "Main Camera",
      "tag": "MainCamera",
      "transform": {"position": [0, 0, -10]},
      "components": [{"type": "Camera", "orthographicSize": 6}]
    },
    {
      "name": "Gate",
      "tag": "Obstacle",
      "transform": {"position": [-8, 0, 0]},
      "components": [{"type": "SpriteRenderer", "sprite": {"asset": "sprites/gate"}}]
    },
    {
      "name": "Lanes",
      "components": [{"type": "LaneCreatorScript"}],
      "children": [
        {
          "name": "North Lane",
          "components": [{"type": "LaneScript"}],
          "children": [
            {"name": "Spawn", "transform": {"position": [10, 3]}},
            {"name": "Hill", "transform": {"position": [5, 3]}},
            {"name": "Ford", "transform": {"position": [1, 1]}},
            {"name": "Gate Front", "transform": {"position": [-6.5, 1]}}
          ]
        },
        {
          "name": "South Lane",
          "components": [{"type": "LaneScript"}],
          "children": [
            {"name": "Spawn", "transform": {"position": [10, -3]}},
            {"name": "Mill", "transform": {"position": [6, -3]}},
            {"name": "Bridge", "transform": {"position": [2, -1.5]}},
            {"name": "Field", "transform": {"position": [-2, -1.5]}},
            {"name": "Gate Front", "transform": {"position": [-6.5, -1]}}
          ]
        }
      ]
    },
    {
      "name": "Spawner",
      "components": [
        {"type": "SpawnManager", "_levelData": {"asset": "levels/level-1"}, "_laneContainer": {"object": "Lanes"}}
      ]
    },
    {
      "name": "Canvas",
      "children": [
        {
          "name": "Points",
          "components": [
            {"type": "Text", "text": "0", "fontSize": 32},
            {"type": "PointScript", "pointsText": {"object": "Canvas/Points"}, "_points": 0}
          ]
        }
      ]
    }
  ]
})json";

/// The shipped build list, with the bare field in place of the level scene (same name and index).
class BareFieldSource final : public engine::SceneSource {
public:
    explicit BareFieldSource(engine::ContentLoader& content) : m_content(content) {}
    [[nodiscard]] int SceneCount() const override { return m_content.SceneCount(); }
    [[nodiscard]] std::string SceneName(int buildIndex) const override {
        return m_content.SceneName(buildIndex);
    }
    bool BuildScene(int buildIndex, engine::Scene& scene, std::string& error) override {
        if (buildIndex != 1) return m_content.BuildScene(buildIndex, scene, error);
        return m_content.BuildSceneFromText(kBareField, "WaveScenarioTest.cpp (bare field)", scene, error);
    }

private:
    engine::ContentLoader& m_content;
};

std::string Now() {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", engine::Time::GameTime());
    return text;
}

/// An enemy as it was when it appeared.
struct Appearance {
    double at = 0.0;
    std::string name;
    std::string lane;
    Vector3 position;
    Ref<EnemyScript> enemy;
};

/// The shipped level, loaded and watched.
class Level {
public:
    explicit Level(std::uint64_t seed = 1) : world(seed) {
        std::string error;
        loaded = world.OpenContent(World::ShippedContent(), error);
        if (loaded) {
            source = std::make_unique<BareFieldSource>(world.Content());
            world.GetEngine().SetSceneSource(source.get());
            loaded = world.LoadScene(1, error);
        }
        EXPECT_TRUE(loaded) << error;
        spawner = SpawnManager::Instance.Get();
        if (spawner == nullptr) return;
        spawner->OnWaveChangeAction.Subscribe([this](int index, int count) {
            heard.push_back(Now() + " wave " + std::to_string(index) + " of " + std::to_string(count));
        });
        spawner->GameWonAction.Subscribe([this] {
            heard.push_back(Now() + " won with " + std::to_string(battle::PointScript::Instance->Points()) +
                            " points paid");
        });
    }

    void Step() {
        world.Step(kFrame);
        for (EnemyScript* enemy : world.GetEngine().FindObjectsOfType<EnemyScript>()) {
            const Ref<EnemyScript> ref = enemy;
            if (std::any_of(seen.begin(), seen.end(), [&ref](const Appearance& a) { return a.enemy == ref; }))
                continue;
            seen.push_back({engine::Time::GameTime(), enemy->Name(),
                            enemy->AttachedLaneScript ? enemy->AttachedLaneScript->Name() : "no lane",
                            enemy->GetTransform().Position(), ref});
        }
    }
    void RunUntil(double gameTime) {
        while (engine::Time::GameTime() < gameTime - 1e-9) Step();
    }

    [[nodiscard]] std::vector<EnemyScript*> Living() const {
        std::vector<EnemyScript*> out;
        for (const Appearance& a : seen)
            if (a.enemy && a.enemy->Health() > 0) out.push_back(a.enemy.Get());
        return out;
    }
    [[nodiscard]] std::vector<std::string> Heard(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const std::string& line : heard)
            if (line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }

    std::unique_ptr<BareFieldSource> source;  // declared before the world: it outlives the engine using it
    World world;
    bool loaded = false;
    SpawnManager* spawner = nullptr;
    std::vector<std::string> heard;
    std::vector<Appearance> seen;
};

/// Kills an enemy through its resistances: a raider halves blows, a brute halves shots and takes blows
/// half again. Checks each hit's cost on the way.
void KillThroughResistances(EnemyScript& enemy) {
    if (enemy.Name() == "Raider") {
        enemy.HurtCharacter(DamageMessage(3, DamageKind::CloseRange));  // 1.5 costs 1
        EXPECT_EQ(enemy.Health(), 3);
        enemy.HurtCharacter(DamageMessage(3, DamageKind::Range));  // no resistance
        EXPECT_EQ(enemy.Health(), 0);
    } else {
        ASSERT_EQ(enemy.Name(), "Brute");
        enemy.HurtCharacter(DamageMessage(5, DamageKind::Range));  // 2.5 costs 2
        EXPECT_EQ(enemy.Health(), 8);
        enemy.HurtCharacter(DamageMessage(6, DamageKind::CloseRange));  // 9
        EXPECT_EQ(enemy.Health(), -1);
    }
    EXPECT_TRUE(enemy._objectIsDead);
}

int Reward(const EnemyScript& enemy) {
    return enemy.Name() == "Raider" ? 50 : 120;
}

TEST(WaveScenario, TheFirstLevelPlaysItsWavesToTheWin) {
    Level level;
    ASSERT_TRUE(level.loaded);
    ASSERT_NE(level.spawner, nullptr);
    const std::shared_ptr<battle::LevelData> data = level.spawner->LevelData();
    ASSERT_TRUE(data->LevelModeActive());
    EXPECT_EQ(data->LevelModeActive()->Name(), "normal");
    EXPECT_TRUE(level.heard.empty()) << "the spawner announces during its own start-up, in the first frame";

    // Wave 0: 2 and 1 entries at enemy multiplier 1.5 give 3 and 2; its pause of 4 s at 0.5 is 2 s,
    // then one enemy every 1.5 s, and the next wave follows one interval after the last.
    level.RunUntil(11.0);
    EXPECT_EQ(level.heard, (std::vector<std::string>{"0.25 wave 0 of 2", "9.75 wave 1 of 2"}));
    ASSERT_EQ(level.seen.size(), 5u);
    const double wave0Times[] = {2.25, 3.75, 5.25, 6.75, 8.25};
    int raiders = 0;
    for (std::size_t i = 0; i < level.seen.size(); ++i) {
        const Appearance& a = level.seen[i];
        EXPECT_EQ(a.at, wave0Times[i]);
        ASSERT_TRUE(a.lane == "North Lane" || a.lane == "South Lane") << a.lane;
        EXPECT_EQ(a.position, Vector3(10.0f, a.lane == "North Lane" ? 3.0f : -3.0f))
            << "created at its lane's start";
        raiders += a.name == "Raider" ? 1 : 0;
    }
    // Every pick lowered its entry's count; a draw that found nothing fell back to the first entry (raiders).
    const auto& entries = data->EnemyWaves()[0].EnemyTemplates();
    const int pickedRaiders = 3 - entries[0].SpawnAmount;
    const int pickedBrutes = 2 - entries[1].SpawnAmount;
    const int fallbacks = 5 - pickedRaiders - pickedBrutes;
    EXPECT_GE(fallbacks, 0);
    EXPECT_EQ(raiders, pickedRaiders + fallbacks);
    EXPECT_EQ(5 - raiders, pickedBrutes);

    // Killing all of wave 0 while wave 1 waits for its pause pays every reward but wins nothing.
    int paid = 0;
    std::vector<Ref<EnemyScript>> firstDead;
    for (EnemyScript* enemy : level.Living()) {
        KillThroughResistances(*enemy);
        paid += Reward(*enemy);
        firstDead.emplace_back(enemy);
    }
    EXPECT_EQ(battle::PointScript::Instance->Points(), paid);
    EXPECT_EQ(battle::PointScript::Instance->pointsText->text, std::to_string(paid));
    EXPECT_EQ(level.Heard("won"), std::vector<std::string>{});

    // The dead stay two seconds of game time, then go.
    level.RunUntil(12.75);
    for (const Ref<EnemyScript>& dead : firstDead) EXPECT_TRUE(dead);
    level.Step();
    for (const Ref<EnemyScript>& dead : firstDead) EXPECT_FALSE(dead);

    // Wave 1: 3 brutes and 2 raiders after a 3 s pause, one every 2 s. They walk to their lane's end and
    // stay.
    level.RunUntil(60.0);
    ASSERT_EQ(level.seen.size(), 10u);
    const double wave1Times[] = {12.75, 14.75, 16.75, 18.75, 20.75};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(level.seen[5 + i].at, wave1Times[i]);
    const std::vector<EnemyScript*> living = level.Living();
    ASSERT_EQ(living.size(), 5u);
    std::vector<Vector3> ends;
    for (EnemyScript* enemy : living) {
        const auto& points = enemy->AttachedLaneScript->lanePoints;
        EXPECT_EQ(enemy->nextLaneIndex, static_cast<int>(points.size()));
        const Vector3 last = points.back()->Position();
        const Vector3 at = enemy->GetTransform().Position();
        EXPECT_NEAR(at.x, last.x, 1e-3f);
        EXPECT_NEAR(std::abs(at.y - last.y - enemy->_laneOffset[enemy->_randomOffsetIndex]), 0.0f, 1e-3f);
        ends.push_back(at);
    }
    level.RunUntil(65.0);
    for (std::size_t i = 0; i < living.size(); ++i) EXPECT_EQ(living[i]->GetTransform().Position(), ends[i]);

    // The win comes at the last death of the last wave, inside it, before that enemy's reward.
    for (std::size_t i = 0; i + 1 < living.size(); ++i) {
        KillThroughResistances(*living[i]);
        paid += Reward(*living[i]);
    }
    EXPECT_EQ(level.Heard("won"), std::vector<std::string>{});
    KillThroughResistances(*living.back());
    EXPECT_EQ(level.Heard("won"),
              std::vector<std::string>{"65.00 won with " + std::to_string(paid) + " points paid"});
    paid += Reward(*living.back());
    EXPECT_EQ(battle::PointScript::Instance->Points(), paid);

    level.RunUntil(67.0);
    EXPECT_TRUE(level.world.GetEngine().FindObjectsOfType<EnemyScript>().empty());
    EXPECT_EQ(level.Heard("won").size(), 1u);
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(WaveScenario, TheSameSeedReplaysTheSameWaves) {
    auto play = [](std::uint64_t seed) {
        Level level(seed);
        level.RunUntil(25.0);
        std::vector<std::string> lines;
        for (const Appearance& a : level.seen) {
            char at[32];
            std::snprintf(at, sizeof at, "%.2f", a.at);
            lines.push_back(std::string(at) + " " + a.name + " on " + a.lane);
        }
        return lines;
    };
    const std::vector<std::string> first = play(7);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(play(7), first);
}

}  // namespace
