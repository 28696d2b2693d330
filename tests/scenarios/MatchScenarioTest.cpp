// Plays the shipped first level headless as a player would: the start panel holds it still until the
// start button is pressed; the shipped defence (towers and swordsmen stationed on their figures, two gates,
// the keep) then holds to the win, scored from the keep's health and saved; without the defence the keep
// falls and the loss panel shows with nothing saved. Pause, Escape and fast forward drive the time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "VeskEngine/Localization/LocalizedTextLabel.h"
#include "battle/match/FastForward.h"
#include "battle/match/GameManager.h"
#include "battle/match/MenuManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/SpawnManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using battle::BaseUnit;
using battle::EnemyScript;
using battle::MenuManager;
using engine::Time;
using engine::testing::World;

constexpr double kFrame = 0.0625;  // sums of sixteenths are exact
constexpr double kTimeLimit = 300.0;
constexpr const char* kFinishedKey = "isFinished1NORMAL";
constexpr const char* kStarsKey = "startsCount1NORMAL";
// The figures that hold the level's defence from the start.
constexpr const char* kDefence[] = {"Defence/Ford Tower", "Defence/Field Tower", "Defence/North Post",
                                    "Defence/South Post"};

/// The shipped level, loaded and waiting behind its start panel.
class Match {
public:
    explicit Match(std::uint64_t seed = 1) : world(seed) {
        std::string error;
        loaded = world.OpenContent(World::ShippedContent(), error) && world.LoadScene(1, error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded) return;
        world.Step(kFrame);
        keep = Find("Keep").GetComponent<BaseUnit>();
    }

    [[nodiscard]] engine::Object& Find(std::string_view path) {
        engine::Object* object = world.GetEngine().ActiveScene().Find(path);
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
    [[nodiscard]] MenuManager& Menu() { return Get<MenuManager>("Canvas"); }
    [[nodiscard]] bool MenuShown() { return Shown("Canvas/Menu Panel"); }
    [[nodiscard]] std::string Title() {
        return Get<VeskEngine::Localization::LocalizedTextLabel>("Canvas/Menu Panel/Title")
            .StringReference.entry;
    }
    [[nodiscard]] std::vector<EnemyScript*> LivingEnemies() {
        std::vector<EnemyScript*> out;
        for (EnemyScript* enemy : world.GetEngine().FindObjectsOfType<EnemyScript>())
            if (enemy->Health() > 0) out.push_back(enemy);
        return out;
    }

    /// Plays frames until the menu panel opens (a win or a loss) or the time limit passes.
    void PlayToTheEnd() {
        while (!MenuShown() && Time::GameTime() < kTimeLimit) world.Step(kFrame);
    }

    /// Warnings and errors logged so far.
    [[nodiscard]] std::string Problems() const { return world.Problems(); }

    World world;
    bool loaded = false;
    engine::Ref<BaseUnit> keep;
};

TEST(MatchScenario, TheStartPanelHoldsTheLevelUntilTheStartButtonIsPressed) {
    Match match;
    ASSERT_TRUE(match.loaded);
    EXPECT_TRUE(match.Shown("Canvas/Start Panel"));
    EXPECT_FALSE(match.MenuShown());
    EXPECT_TRUE(match.Menu().IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    const double before = Time::GameTime();
    match.world.RunFor(10.0, kFrame);
    EXPECT_EQ(Time::GameTime(), before) << "nothing moves behind the start panel";
    EXPECT_TRUE(match.LivingEnemies().empty());

    match.Get<engine::Button>("Canvas/Start Panel/Start").Click();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(match.Menu().IsPaused());
    EXPECT_FALSE(match.Shown("Canvas/Start Panel"));
    match.world.Step(kFrame);
    EXPECT_EQ(Time::GameTime(), before + kFrame);
}

TEST(MatchScenario, TheShippedDefenceWinsAndTheStarsComeFromTheKeepsHealth) {
    Match match;
    ASSERT_TRUE(match.loaded);
    match.Get<engine::Button>("Canvas/Start Panel/Start").Click();
    match.PlayToTheEnd();

    ASSERT_TRUE(match.MenuShown()) << "no result within " << kTimeLimit << " s";
    ASSERT_TRUE(match.keep) << "the keep fell";
    EXPECT_EQ(match.Title(), "GAME_WON");
    EXPECT_TRUE(match.LivingEnemies().empty()) << "the win comes with the last enemy's death";

    // The keep took blows but stood: the stars are the health fraction's, in the level's normal mode.
    const float health = match.keep->GetHealthPercentage();
    EXPECT_GT(health, 0.0f);
    EXPECT_LT(health, 1.0f) << "the shipped defence lets some raiders reach the keep";
    const int stars = battle::GameManager::StarsFor(3, health);
    EXPECT_EQ(match.Get<engine::Animator>("Canvas/Menu Panel/Stars").GetInteger("StarsCount"), stars);

    // The win panel offers the map only.
    EXPECT_TRUE(match.Shown("Canvas/Menu Panel/Map"));
    EXPECT_FALSE(match.Shown("Canvas/Menu Panel/Resume"));
    EXPECT_FALSE(match.Shown("Canvas/Menu Panel/Restart"));

    // The result is in the preferences and, committed at the end of the frame, in the file.
    EXPECT_EQ(match.world.Prefs().GetInt(kFinishedKey, -1), 1);
    EXPECT_EQ(match.world.Prefs().GetInt(kStarsKey, -1), stars);
    match.world.ReopenPrefs();
    EXPECT_EQ(match.world.Prefs().GetInt(kFinishedKey, -1), 1);
    EXPECT_EQ(match.world.Prefs().GetInt(kStarsKey, -1), stars);

    // The game runs on behind the panel.
    const double at = Time::GameTime();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    match.world.RunFor(3.0, kFrame);
    EXPECT_EQ(Time::GameTime(), at + 3.0);
    EXPECT_EQ(match.Title(), "GAME_WON");
    EXPECT_EQ(match.Problems(), "");
}

TEST(MatchScenario, TheSameSeedPlaysTheSameMatch) {
    // What a replay of the level shows: when it ends, how the keep stands, and the points paid.
    auto play = [](std::uint64_t seed) {
        Match match(seed);
        EXPECT_TRUE(match.loaded);
        match.Get<engine::Button>("Canvas/Start Panel/Start").Click();
        match.PlayToTheEnd();
        return std::to_string(Time::GameTime()) + " s, keep " +
               std::to_string(match.keep ? match.keep->Health() : -1) + ", points " +
               match.Get<engine::Text>("Canvas/Points").text + ", " + match.Title();
    };
    const std::string first = play(5);
    EXPECT_EQ(play(5), first);
    EXPECT_NE(play(6), first) << "another seed, another match";
}

TEST(MatchScenario, WithoutItsDefenceTheKeepFallsAndNothingIsSaved) {
    Match match;
    ASSERT_TRUE(match.loaded);
    for (const char* path : kDefence) match.Find(path).SetActive(false);
    match.Get<engine::Button>("Canvas/Start Panel/Start").Click();
    match.PlayToTheEnd();

    ASSERT_TRUE(match.MenuShown()) << "no result within " << kTimeLimit << " s";
    EXPECT_EQ(match.Title(), "GAME_OVER");
    EXPECT_TRUE(match.keep == nullptr || match.keep->UnitIsDead());
    EXPECT_TRUE(match.Shown("Canvas/Menu Panel/Restart"));
    EXPECT_TRUE(match.Shown("Canvas/Menu Panel/Map"));
    EXPECT_FALSE(match.Shown("Canvas/Menu Panel/Resume"));
    EXPECT_FALSE(match.world.Prefs().HasKey(kFinishedKey));
    EXPECT_FALSE(match.world.Prefs().HasKey(kStarsKey));

    // The match has ended: killing the raiders left on the field still runs the spawner's win, but it
    // saves nothing and leaves the loss panel.
    match.world.RunFor(30.0, kFrame);  // the rest of the waves arrive
    std::vector<EnemyScript*> living = match.LivingEnemies();
    ASSERT_FALSE(living.empty());
    for (EnemyScript* enemy : living)
        enemy->HurtCharacter(battle::DamageMessage(1000, battle::DamageKind::None));
    match.world.Step(kFrame);
    EXPECT_EQ(match.Title(), "GAME_OVER");
    EXPECT_TRUE(match.Shown("Canvas/Menu Panel/Restart"));
    match.world.ReopenPrefs();
    EXPECT_FALSE(match.world.Prefs().HasKey(kFinishedKey));
    EXPECT_FALSE(match.world.Prefs().HasKey(kStarsKey));
    EXPECT_EQ(match.Problems(), "");
}

TEST(MatchScenario, PauseEscapeAndFastForwardDriveTheTimeScale) {
    Match match;
    ASSERT_TRUE(match.loaded);
    match.world.PressKey(engine::Key::Escape);  // Escape starts the level as the start button does
    match.world.Step(kFrame);
    match.world.ReleaseKey(engine::Key::Escape);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(match.Shown("Canvas/Start Panel"));
    match.world.RunFor(5.0, kFrame);

    struct Press {
        const char* what;
        bool paused;
    };
    // Escape, then the buttons: each pause stops time and shows the pause menu, each resume restores 1.
    auto escape = [&match] {
        match.world.PressKey(engine::Key::Escape);
        match.world.Step(kFrame);
        match.world.ReleaseKey(engine::Key::Escape);
    };
    for (const Press& press : {Press{"Escape", true}, Press{"Escape", false}, Press{"Canvas/Pause", true},
                               Press{"Canvas/Menu Panel/Resume", false}}) {
        SCOPED_TRACE(press.what);
        if (std::string_view(press.what) == "Escape")
            escape();
        else
            match.Get<engine::Button>(press.what).Click();
        EXPECT_EQ(match.Menu().IsPaused(), press.paused);
        EXPECT_EQ(Time::TimeScale(), press.paused ? 0.0f : 1.0f);
        EXPECT_EQ(match.MenuShown(), press.paused);
        if (press.paused) {
            EXPECT_EQ(match.Title(), "PAUSE_GAME");
            for (const char* button : {"Resume", "Restart", "Map"})
                EXPECT_TRUE(match.Shown(std::string("Canvas/Menu Panel/") + button)) << button;
            const double at = Time::GameTime();
            match.world.RunFor(2.0, kFrame);
            EXPECT_EQ(Time::GameTime(), at) << "nothing moves behind the pause menu";
        }
    }

    // Fast forward: 2 at once, that frame runs at 2, then the scale eases from 1 towards 2.
    auto& fastForward = match.Get<engine::Toggle>("Canvas/Fast Forward");
    const auto& speed = match.Get<battle::FastForward>("Pool");
    fastForward.Click();
    EXPECT_TRUE(fastForward.IsOn());
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    float expected = 1.0f;  // the easing starts from the scale before the switch
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        const float runsAt = Time::TimeScale();
        if (frame == 0) {
            EXPECT_EQ(runsAt, 2.0f) << "the first frame runs at 2";
        }
        const double at = Time::GameTime();
        match.world.Step(kFrame);
        EXPECT_NEAR(Time::GameTime() - at, runsAt * kFrame, 1e-9);
        expected = expected + (2.0f - expected) * std::fmin(5.0f * Time::DeltaTime(), 1.0f);
        EXPECT_EQ(Time::TimeScale(), expected);
        EXPECT_EQ(speed.currentSpeed, expected);
    }
    EXPECT_GT(Time::TimeScale(), 1.9f) << "eased close to 2";

    // A pause while fast forward is on holds time at 0; the resume sets 1 and the easing goes on.
    escape();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    match.world.RunFor(1.0, kFrame);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the easing holds while paused";
    escape();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    match.world.Step(kFrame);
    EXPECT_GT(Time::TimeScale(), 1.0f);

    // Off: back to 1.
    fastForward.Click();
    EXPECT_FALSE(fastForward.IsOn());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    const double at = Time::GameTime();
    match.world.Step(kFrame);
    EXPECT_EQ(Time::GameTime(), at + kFrame);
    EXPECT_EQ(match.Problems(), "");
}

}  // namespace
