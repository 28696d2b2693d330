// Loads every shipped campaign level in both of its modes, as the map's two start buttons do (the mode is
// set on the shared level asset before the scene loads), and checks what the player meets there: how many
// enemies each wave brings in normal and in hard mode and how soon the first one comes, the mode's picture
// on the menu panel, the barracks bound to the soldiers the level picks, and the defence the level starts
// with standing on its own figures; and whole matches played by that defence alone, which wins the normal
// mode and falls in the hard one (the game itself plays them too, in tests/game/campaign_levels.sh).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/barracks/BaseBuilding.h"
#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/match/MenuManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/LevelData.h"
#include "battledata/LevelModeData.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using battle::ActivateWithPoolFigureScript;
using battle::BaseUnit;
using battle::EnemyScript;
using engine::Object;
using engine::Time;
using engine::testing::World;

constexpr double kFrame = 0.0625;  // sums of sixteenths are exact
constexpr double kTimeLimit = 300.0;

/// One shipped level in one mode, loaded the way the map loads it and started.
class Level {
public:
    Level(int buildIndex, std::string_view mode, std::uint64_t seed = 1) : world(seed) {
        std::string error;
        loaded = world.OpenContent(World::ShippedContent(), error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded) return;
        // The map stores the chosen mode in the level asset before it loads the scene.
        auto data =
            world.Content().LoadAsset<battle::LevelData>("levels/level-" + std::to_string(buildIndex));
        auto chosen = world.Content().LoadAsset<battle::LevelModeData>("modes/" + std::string(mode));
        loaded = data.value && chosen.value;
        EXPECT_TRUE(loaded) << data.error << chosen.error;
        if (!loaded) return;
        data.value->SetActiveMode(chosen.value);
        loaded = world.LoadScene(buildIndex, error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded) return;
        world.Step(kFrame);
        Get<engine::Button>("Canvas/Start Panel/Start").Click();
        keep = Find("Keep").GetComponent<BaseUnit>();
    }

    [[nodiscard]] Object& Find(std::string_view path) {
        Object* object = world.GetEngine().ActiveScene().Find(path);
        if (object == nullptr) throw std::runtime_error("no object " + std::string(path));
        return *object;
    }
    template <class T>
    [[nodiscard]] T& Get(std::string_view path) {
        T* component = Find(path).GetComponent<T>();
        if (component == nullptr) throw std::runtime_error("no such component on " + std::string(path));
        return *component;
    }
    [[nodiscard]] bool Shown(std::string_view path) { return Find(path).ActiveInHierarchy(); }
    [[nodiscard]] bool MenuShown() { return Shown("Canvas/Menu Panel"); }
    [[nodiscard]] std::string Title() {
        return Get<VeskEngine::Localization::LocalizedTextLabel>("Canvas/Menu Panel/Title")
            .StringReference.entry;
    }
    [[nodiscard]] int EnemiesOnTheField() {
        int count = 0;
        for (EnemyScript* enemy : world.GetEngine().FindObjectsOfType<EnemyScript>())
            if (enemy->Health() > 0) ++count;
        return count;
    }

    /// The enemies each wave still holds, as the spawner counts them: entry by entry, wave by wave.
    [[nodiscard]] std::vector<std::vector<int>> Remaining() {
        std::vector<std::vector<int>> out;
        for (const battle::SpawnLevel& wave : battle::SpawnManager::Instance->LevelData()->EnemyWaves()) {
            out.emplace_back();
            for (const battle::EnemyWithMaxNums& entry : wave.EnemyTemplates())
                out.back().push_back(entry.SpawnAmount);
        }
        return out;
    }

    /// Plays until the menu panel opens (a win or a loss) or the time limit passes.
    void PlayToTheEnd() {
        while (!MenuShown() && Time::GameTime() < kTimeLimit) world.Step(kFrame);
    }

    World world;
    bool loaded = false;
    engine::Ref<BaseUnit> keep;
};

struct ModeCase {
    int level;
    const char* mode;
    std::vector<std::vector<int>> remaining;  // per wave, per entry, in the level file's order
    double firstEnemyAt;                      // game seconds after the start
    const char* picture;
};

TEST(CampaignLevelsScenario, TheHardModeBringsMoreEnemiesSoonerThanTheNormalOne) {
    // Normal mode: each entry's count × 1.5 and hard mode × 3.5, both rounded up; normal halves the
    // pauses and hard keeps a quarter of them.
    const ModeCase cases[] = {
        {1, "normal", {{3, 2}, {3, 2}}, 2.0, "mode-normal"},
        {1, "hard", {{7, 4}, {7, 4}}, 1.0, "mode-hard"},
        {2, "normal", {{5, 3}, {5, 2, 3}, {3, 6, 3}}, 2.0, "mode-normal"},
        {2, "hard", {{11, 7}, {11, 4, 7}, {7, 14, 7}}, 1.0, "mode-hard"},
        {3, "normal", {{5, 3}, {2, 5, 3}, {3, 5, 2}, {3, 3, 6}}, 2.0, "mode-normal"},
        {3, "hard", {{11, 7}, {4, 11, 7}, {7, 11, 4}, {7, 7, 14}}, 1.0, "mode-hard"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.mode);
        Level level(c.level, c.mode);
        ASSERT_TRUE(level.loaded);
        EXPECT_EQ(level.Remaining(), c.remaining);
        level.Get<engine::Button>("Canvas/Pause").Click();
        ASSERT_TRUE(level.MenuShown());
        const auto& picture = level.Get<engine::Image>("Canvas/Menu Panel/Mode").sprite;
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Name(), c.picture) << "the pause panel shows the mode played";
        level.Get<engine::Button>("Canvas/Menu Panel/Resume").Click();
        ASSERT_FALSE(level.MenuShown());

        const double start = Time::GameTime();
        while (level.EnemiesOnTheField() == 0 && Time::GameTime() < start + 10.0) level.world.Step(kFrame);
        EXPECT_EQ(Time::GameTime() - start, c.firstEnemyAt);
        EXPECT_EQ(level.world.Problems(), "");
    }
}

TEST(CampaignLevelsScenario, EachLevelsBarracksTrainTheSoldiersItPicks) {
    struct Barracks {
        const char* name;
        const char* trains;
        const char* caption;
    };
    struct Case {
        int level;
        std::vector<Barracks> barracks;
    };
    const Case cases[] = {
        {1,
         {{"Crossbow Barracks", "crossbow-1", "Crossbow"},
          {"Swordsman Barracks", "swordsman-1", "Swordsman"}}},
        {2,
         {{"Crossbow Barracks", "crossbow-1", "Crossbow"},
          {"Swordsman Barracks", "swordsman-1", "Swordsman"},
          {"Barricade Barracks", "barricade", "Barricade"}}},
        {3,
         {{"Crossbow Barracks", "crossbow-1", "Crossbow"},
          {"Swordsman Barracks", "swordsman-1", "Swordsman"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Level level(c.level, "normal");
        ASSERT_TRUE(level.loaded);
        const auto data = battle::SpawnManager::Instance->LevelData();
        EXPECT_EQ(data->BuildingsCount(), static_cast<int>(c.barracks.size()))
            << "the pick on the map offers as many cards as the level has barracks";
        EXPECT_EQ(level.Find("Barracks").GetTransform().ChildCount(), c.barracks.size());
        for (const Barracks& b : c.barracks) {
            SCOPED_TRACE(b.name);
            auto& building = level.Get<battle::BaseBuilding>(std::string("Barracks/") + b.name);
            EXPECT_TRUE(level.Shown(std::string("Barracks/") + b.name));
            ASSERT_TRUE(building.TrainedSoldierType());
            EXPECT_EQ(building.TrainedSoldierType()->Name(), b.trains);
            EXPECT_EQ(level.Get<engine::Text>(std::string("Canvas/") + b.name + " Caption").text, b.caption);
        }
        EXPECT_EQ(level.world.Problems(), "");
    }
}

TEST(CampaignLevelsScenario, EachLevelsOwnDefenceStandsOnItsFigures) {
    struct Case {
        int level;
        std::vector<std::string> stationed;  // "figure/unit"
        std::vector<std::string> empty;
    };
    const Case cases[] = {
        {2,
         {"Crossroads Tower/Crossbow Tower", "Keep Tower/Crossbow Tower", "Marsh Tower/Crossbow Tower",
          "North Post/Swordsman", "Middle Post/Swordsman", "South Post/Swordsman"},
         {"Ridge Tower", "Mill Tower", "Orchard Tower", "Ridge Post", "Mill Post"}},
        {3,
         {"Crossing Tower/Crossbow Tower 2", "Keep Tower/Crossbow Tower", "Causeway Tower/Crossbow Tower",
          "Bank Tower/Crossbow Tower", "North Post/Swordsman", "South Post/Swordsman",
          "Crossing Post/Swordsman"},
         {"Hill Tower", "Quarry Tower"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Level level(c.level, "normal");
        ASSERT_TRUE(level.loaded);
        level.world.Step(kFrame);
        for (const std::string& held : c.stationed) {
            SCOPED_TRACE(held);
            const std::string figurePath = "Defence/" + held.substr(0, held.find('/'));
            auto& figure = level.Get<ActivateWithPoolFigureScript>(figurePath);
            EXPECT_TRUE(figure.TowerIsEquipped());
            ASSERT_NE(figure.BaseUnit(), nullptr);
            EXPECT_EQ(&figure.BaseUnit()->GetObject(), &level.Find("Defence/" + held));
            EXPECT_GT(figure.BaseUnit()->Health(), 0);
            EXPECT_EQ(figure.BaseUnit()->Health(), figure.BaseUnit()->SoldierObject()->Health())
                << "the unit has its soldier type's health";
            EXPECT_FALSE(figure.IsDestroyed());
            EXPECT_FALSE(level.Shown(figurePath + "/Picture")) << "an occupied figure shows its unit";
        }
        for (const std::string& name : c.empty) {
            SCOPED_TRACE(name);
            auto& figure = level.Get<ActivateWithPoolFigureScript>("Defence/" + name);
            EXPECT_FALSE(figure.TowerIsEquipped());
            EXPECT_TRUE(figure.IsDestroyed()) << "an empty figure takes soldiers from the start";
            EXPECT_TRUE(level.Shown("Defence/" + name + "/Picture")) << "and shows what it takes";
        }
        EXPECT_EQ(level.world.Problems(), "");
    }
}

TEST(CampaignLevelsScenario, TheLevelsOwnDefenceWinsTheNormalModeAloneAndFallsInTheHardOne) {
    // No player: only the figures the level starts with fight. A win is saved under the level's build
    // index and the mode's name; a loss saves nothing.
    struct Case {
        int level;
        const char* mode;
        const char* result;
        const char* savedKey;
    };
    const Case cases[] = {
        {2, "normal", "GAME_WON", "isFinished2NORMAL"},
        {2, "hard", "GAME_OVER", "isFinished2HARD"},
        {3, "normal", "GAME_WON", "isFinished3NORMAL"},
        {3, "hard", "GAME_OVER", "isFinished3HARD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.mode);
        Level level(c.level, c.mode);
        ASSERT_TRUE(level.loaded);
        level.PlayToTheEnd();
        ASSERT_TRUE(level.MenuShown()) << "no result within " << kTimeLimit << " s";
        EXPECT_EQ(level.Title(), c.result);
        const bool won = std::string_view(c.result) == "GAME_WON";
        EXPECT_EQ(level.world.Prefs().GetInt(c.savedKey, 0), won ? 1 : 0);
        if (won) {
            ASSERT_TRUE(level.keep);
            EXPECT_GT(level.keep->Health(), 0);
            EXPECT_EQ(level.EnemiesOnTheField(), 0) << "the win comes with the last enemy's death";
        } else {
            EXPECT_TRUE(!level.keep || level.keep->UnitIsDead()) << "the keep fell";
            EXPECT_GT(level.EnemiesOnTheField(), 0);
        }
        EXPECT_EQ(level.world.Problems(), "");
    }
}

}  // namespace
