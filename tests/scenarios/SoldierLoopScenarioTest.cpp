// Plays the soldier side of the shipped first level through the pointer, as a player's mouse does: presses
// and releases at the screen points where the camera shows the barracks, the figures and the popup's
// buttons. A villager arrives in the pool, a barracks trains it into a crossbow, a tap stations it on an
// empty tower figure, the popup upgrades it and a hold on its remove button kills it; taps that find no
// soldier for a figure play the error sound and pulse the hints, and overlapping figures take turns.
//
// The waves are held back (the spawner waits for a start that never comes), so that the timings below are
// the pool's and the barracks' alone and no win panel ends the level halfway; the full match, waves and
// all, is played by the input script of tests/game/level_loop.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "battle/barracks/BaseBuilding.h"
#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/pool/PoolScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/popup/ChooseBetweenPoolSoldiersScript.h"
#include "battle/towers/TowerScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/units/RangeCircle.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LanePoint.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tests/scenarios/ShippedPlay.h"

namespace {

using battle::ActivateWithPoolFigureScript;
using battle::BaseUnit;
using battle::TrainingStatus;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

constexpr double kFrame = 0.25;  // quarters of a second are exact
// The villager interval of the shipped pool (10 s) and the crossbow's and swordsman's training times.
constexpr int kVillagerFrames = 40;
constexpr int kCrossbowFrames = 32;
constexpr int kSwordsmanFrames = 24;

/// The shipped level behind its start panel, its waves held back, played through the pointer.
class Level : public scenarios::ShippedPlay {
public:
    Level() : ShippedPlay(kFrame) {
        if (!Open(1)) return;
        // Woken, not yet started: the spawner now waits for an outside start.
        battle::SpawnManager::Instance->m_bTriggerStartSpawnExternal = true;
        world.Step(kFrame);
    }

    /// The start button, clicked where it is drawn.
    void Start() { Click("Canvas/Start Panel/Start"); }

    /// What the pool's six slots hold, by asset name.
    [[nodiscard]] std::string Slots() {
        std::string out;
        for (int i = 0; i < 6; ++i) {
            const auto& held =
                Get<battle::PoolSoldier>("Canvas/Pool Row/Slot " + std::to_string(i)).ActiveSoldier();
            out += (i > 0 ? " | " : "") + (held ? held->Name() : std::string("(none)"));
        }
        return out;
    }
    /// The hint markers showing now (they show while they pulse).
    [[nodiscard]] std::vector<std::string> Pulsing() {
        std::vector<std::string> out;
        for (const char* marker : {"Canvas/Buy Marker", "Canvas/Time Marker", "Canvas/Pool Marker",
                                   "Barracks/Crossbow Barracks/Hint", "Barracks/Swordsman Barracks/Hint"})
            if (Shown(marker)) out.emplace_back(marker);
        return out;
    }

    [[nodiscard]] battle::BaseBuilding& Barracks(std::string_view name) {
        return Get<battle::BaseBuilding>("Barracks/" + std::string(name));
    }
    [[nodiscard]] ActivateWithPoolFigureScript& Figure(std::string_view name) {
        return Get<ActivateWithPoolFigureScript>("Defence/" + std::string(name));
    }
    /// Frames until the pool's next villager is in, at most one interval and a frame.
    void AwaitVillager() {
        for (int frame = 0; frame <= kVillagerFrames; ++frame) {
            if (battle::PoolScript::Instance->SoldierOfTypeIsAvaliable(battle::SoldierType::Untrained))
                return;
            world.Step(kFrame);
        }
        ADD_FAILURE() << "no villager within one interval";
    }
};

constexpr const char* kEmptyPool =
    "empty-slot | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot";

TEST(SoldierLoopScenario, AVillagerIsTrainedStationedUpgradedAndRemovedThroughThePointer) {
    Level level;
    ASSERT_TRUE(level.loaded);
    const double behindThePanel = engine::Time::GameTime();
    level.Start();
    ASSERT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_EQ(engine::Time::GameTime(), behindThePanel) << "time runs from the start click's release on";
    battle::BaseBuilding& crossbows = level.Barracks("Crossbow Barracks");
    ASSERT_TRUE(crossbows.TrainedSoldierType());
    EXPECT_EQ(crossbows.TrainedSoldierType()->Name(), "crossbow-1") << "the level's first picked type";
    EXPECT_EQ(level.Barracks("Swordsman Barracks").TrainedSoldierType()->Name(), "swordsman-1");
    auto& clickable = level.Get<engine::Animator>("Barracks/Crossbow Barracks");
    EXPECT_FALSE(clickable.GetBool("Clickable")) << "no villager yet";

    // The first villager: after exactly one interval of game time (the level's first frame, which ran
    // before the start panel stopped time, counts), in the frame after the countdown reached 0, and
    // without the arrival sound that trained soldiers make.
    while (engine::Time::GameTime() < 10.0) level.Frames(1);
    ASSERT_EQ(engine::Time::GameTime(), 10.0);
    EXPECT_EQ(level.Slots(), kEmptyPool);
    EXPECT_EQ(level.Get<engine::Slider>("Canvas/Next Villager").Value(), 1.0f) << "the bar is full";
    level.Frames(1);
    EXPECT_EQ(level.Slots(), "villager | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    EXPECT_NEAR(level.Get<engine::Slider>("Canvas/Next Villager").Value(), 0.025f, 1e-6f)
        << "the next countdown runs";
    EXPECT_EQ(Level::Heard("villager-overtime"), 0);
    EXPECT_EQ(level.Pulsing(), std::vector<std::string>{"Canvas/Pool Marker"});
    EXPECT_TRUE(clickable.GetBool("Clickable"));

    // A press on the barracks takes the villager and trains it for 8 s: the bar fills by 1/32 a frame and
    // the crossbow reaches the pool in the frame after it showed full.
    level.world.PointerDown(level.ScreenPoint("Barracks/Crossbow Barracks"));
    level.Frames(1);
    EXPECT_EQ(level.Slots(), kEmptyPool);
    EXPECT_EQ(crossbows.trainingStatus, TrainingStatus::IN_TRAINING);
    EXPECT_TRUE(level.Shown("Barracks/Crossbow Barracks/Training"));
    EXPECT_FALSE(clickable.GetBool("Clickable"));
    const engine::Image& bar = level.Get<engine::Image>("Barracks/Crossbow Barracks/Bar");
    EXPECT_EQ(bar.FillAmount(), 1.0f / 32.0f);
    EXPECT_EQ(bar.sprite->Name(), "crossbow") << "the bar fills with the crossbow's picture";
    level.world.PointerUp(level.ScreenPoint("Barracks/Crossbow Barracks"));
    level.Frames(kCrossbowFrames - 1);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    EXPECT_EQ(level.Slots(), kEmptyPool);
    level.Frames(1);
    EXPECT_EQ(level.Slots(), "crossbow-1 | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    EXPECT_EQ(Level::Heard("villager-overtime"), 1);
    EXPECT_EQ(crossbows.trainingStatus, TrainingStatus::OPEN_FOR_TRAINING);
    EXPECT_EQ(bar.FillAmount(), 0.0f);
    EXPECT_FALSE(level.Shown("Barracks/Crossbow Barracks/Training"));

    // A tap on the empty tower figure on the hill stations the crossbow: the type's tower, with the
    // type's values once it has started.
    ActivateWithPoolFigureScript& hill = level.Figure("Hill Tower");
    EXPECT_TRUE(level.Shown("Defence/Hill Tower/Picture")) << "an empty figure shows what it takes";
    EXPECT_EQ(level.Get<engine::SpriteRenderer>("Defence/Hill Tower/Picture").sprite->Name(), "crossbow");
    const long stationed = Level::Heard("stationed");
    level.Click("Defence/Hill Tower");
    EXPECT_EQ(level.Slots(), kEmptyPool);
    EXPECT_EQ(Level::Heard("stationed"), stationed + 1);
    ASSERT_TRUE(hill.TowerIsEquipped());
    ASSERT_TRUE(level.Has("Defence/Hill Tower/Crossbow Tower"));
    EXPECT_FALSE(level.Shown("Defence/Hill Tower/Picture"));
    level.Frames(1);
    BaseUnit* tower = hill.BaseUnit();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(&tower->GetObject(), &level.Find("Defence/Hill Tower/Crossbow Tower"));
    EXPECT_EQ(tower->Health(), 6);
    EXPECT_EQ(tower->InitialHealth(), 6);
    const auto& shooting = level.Get<battle::TowerScript>("Defence/Hill Tower/Crossbow Tower");
    EXPECT_EQ(shooting.shootingDistance, 3.5f);
    EXPECT_EQ(shooting.shootEverySec, 1.0f);
    EXPECT_EQ(shooting.shootDamage, 2);
    EXPECT_TRUE(shooting.towerIsActive);
    EXPECT_EQ(tower->RangeCircle()->radius, 3.5f);
    EXPECT_EQ(Level::Heard("star-up"), 0) << "a first-level crossbow takes its post without a cheer";

    // A second crossbow, and a tap on the occupied tower: the popup shows the hold-to-remove button, three
    // pips with the first reached, and one button that offers the second level.
    level.AwaitVillager();
    level.Click("Barracks/Crossbow Barracks");
    level.Frames(kCrossbowFrames - 1);
    ASSERT_EQ(level.Slots(), "crossbow-1 | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    level.Click("Defence/Hill Tower");
    auto& popup = level.Get<battle::ChooseBetweenPoolSoldiersScript>("Canvas/Popup");
    EXPECT_TRUE(level.Shown("Canvas/Popup/Remove"));
    for (const char* pip : {"Canvas/Popup/Level 1", "Canvas/Popup/Level 2", "Canvas/Popup/Level 3"})
        EXPECT_TRUE(level.Shown(pip)) << pip;
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Popup/Level 1").color, popup.m_colorUnlocked);
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Popup/Level 2").color, popup.m_notUnlocked);
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Popup/Level 3").color, popup.m_notUnlocked);
    ASSERT_TRUE(level.Shown("Canvas/Popup/Choose 0"));
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Popup/Choose 0").sprite->Name(), "crossbow-2");
    EXPECT_FALSE(level.Shown("Canvas/Popup/Choose 1"));
    EXPECT_TRUE(level.Shown("Defence/Hill Tower/Crossbow Tower/Range")) << "the tapped tower shows its range";

    // The upgrade: the crossbow leaves the pool and the second level replaces the first on the figure,
    // which stays occupied; the new level cheers.
    const engine::Ref<BaseUnit> first(tower);
    const long hidden = Level::Heard("hide");
    level.Click("Canvas/Popup/Choose 0");
    EXPECT_EQ(level.Slots(), kEmptyPool);
    EXPECT_FALSE(first) << "the first level is gone";
    EXPECT_TRUE(hill.TowerIsEquipped());
    ASSERT_TRUE(level.Has("Defence/Hill Tower/Crossbow Tower 2"));
    EXPECT_FALSE(level.Shown("Canvas/Popup/Remove")) << "the choice closes the popup";
    EXPECT_FALSE(level.Shown("Canvas/Popup/Choose 0"));
    EXPECT_EQ(Level::Heard("hide"), hidden + 1);
    EXPECT_EQ(Level::Heard("star-up"), 1);
    level.Frames(1);
    BaseUnit* second = hill.BaseUnit();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Health(), 9);
    const auto& secondShooting = level.Get<battle::TowerScript>("Defence/Hill Tower/Crossbow Tower 2");
    EXPECT_EQ(secondShooting.shootingDistance, 4.0f);
    EXPECT_EQ(secondShooting.shootEverySec, 0.8f);
    EXPECT_EQ(secondShooting.shootDamage, 3);

    // The remove button: let go after 3/4 s and nothing dies; held for 1 s (four frames of a quarter) the
    // unit dies, the popup closes and the figure is empty, showing the second level greyed.
    level.Click("Defence/Hill Tower");
    ASSERT_TRUE(level.Shown("Canvas/Popup/Remove"));
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Popup/Level 2").color, popup.m_colorUnlocked);
    const Vector2 remove = level.ScreenPoint("Canvas/Popup/Remove");
    const engine::Image& holdFill = level.Get<engine::Image>("Canvas/Popup/Remove/Fill");
    level.world.PointerDown(remove);
    level.Frames(3);
    EXPECT_EQ(holdFill.FillAmount(), 0.75f);
    level.world.PointerUp(remove);
    level.Frames(1);
    EXPECT_EQ(holdFill.FillAmount(), 0.0f);
    EXPECT_FALSE(second->UnitIsDead());
    ASSERT_TRUE(level.Shown("Canvas/Popup/Remove")) << "a short hold leaves the popup open";

    const engine::Ref<BaseUnit> removed(second);
    level.world.PointerDown(remove);
    level.Frames(3);
    EXPECT_FALSE(removed->UnitIsDead());
    level.Frames(1);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(removed->UnitIsDead());
    EXPECT_FALSE(level.Shown("Canvas/Popup/Remove"));
    EXPECT_FALSE(hill.TowerIsEquipped());
    EXPECT_TRUE(hill.IsDestroyed()) << "empty and accepting";
    EXPECT_TRUE(level.Shown("Defence/Hill Tower/Picture"));
    EXPECT_EQ(level.Get<engine::SpriteRenderer>("Defence/Hill Tower/Picture").sprite->Name(), "crossbow 2");
    EXPECT_TRUE(level.Get<engine::SpriteRenderer>("Defence/Hill Tower/Picture").IsEnabled());
    level.world.PointerUp(remove);
    level.Frames(8);  // the corpse goes 1 s after the death, the pulses end
    EXPECT_FALSE(removed);
    EXPECT_TRUE(level.Pulsing().empty());

    // Taps on the emptied tower with no crossbow in the pool: the error sound, and the hints point at
    // what would help. With a villager waiting, the barracks that trains crossbows pulses; with none, the
    // villager time bar and the buy controls do.
    struct Case {
        bool villagerWaits;
        std::vector<std::string> pulses;
    };
    const Case cases[] = {{true, {"Barracks/Crossbow Barracks/Hint"}},
                          {false, {"Canvas/Buy Marker", "Canvas/Time Marker"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.villagerWaits ? "a villager waits" : "no villager");
        if (c.villagerWaits) {
            level.AwaitVillager();
            level.Frames(5);  // the pool's own pulse at the arrival ends
        } else {
            level.Click("Barracks/Swordsman Barracks");  // takes the villager into training
            ASSERT_EQ(level.Slots(), kEmptyPool);
            level.Frames(2);  // the pulse of the barracks the pointer came over ends
        }
        const long errors = Level::Heard("error");
        const long stationedBefore = Level::Heard("stationed");
        level.Click("Defence/Hill Tower");
        EXPECT_EQ(Level::Heard("error"), errors + 1);
        EXPECT_EQ(Level::Heard("stationed"), stationedBefore);
        EXPECT_EQ(level.Pulsing(), c.pulses);
        EXPECT_FALSE(hill.TowerIsEquipped());
        ASSERT_TRUE(hill.GetSoldierTypeObject());
        EXPECT_EQ(hill.GetSoldierTypeObject()->Name(), "empty-slot") << "the tap found nothing";
        level.Frames(4);
        EXPECT_TRUE(level.Pulsing().empty())
            << "a pulse lasts a second: " << testing::PrintToString(level.Pulsing());
    }

    // The swordsman trained meanwhile takes the post by the ford, and answers as the post's reaction to a
    // swordsman says (a barricade would drop its planks instead).
    for (int frame = 0; frame <= kSwordsmanFrames && level.Slots().find("swordsman-1") == std::string::npos;
         ++frame)
        level.Frames(1);
    ASSERT_NE(level.Slots().find("swordsman-1"), std::string::npos) << level.Slots();
    const long answers = Level::Heard("click-soldier");
    level.Click("Defence/Ford Post");
    EXPECT_TRUE(level.Figure("Ford Post").TowerIsEquipped());
    EXPECT_TRUE(level.Has("Defence/Ford Post/Swordsman"));
    EXPECT_EQ(Level::Heard("click-soldier"), answers + 1);
    EXPECT_EQ(Level::Heard("drop"), 0);
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(SoldierLoopScenario, RepeatedTapsWhereTwoFiguresOverlapVisitThemInTurn) {
    Level level;
    ASSERT_TRUE(level.loaded);
    level.Start();
    level.AwaitVillager();
    level.Frames(5);  // the pool's pulse at the arrival ends

    // By the bridge a tower figure and a post overlap. With a villager waiting and nothing either accepts,
    // each tap pulses the barracks that trains for the figure it reached: the tower's crossbows, the
    // post's swordsmen, and round again.
    ActivateWithPoolFigureScript& tower = level.Figure("Bridge Tower");
    ActivateWithPoolFigureScript& post = level.Figure("Bridge Post");
    const Vector3 between = (tower.GetTransform().Position() + post.GetTransform().Position()) * 0.5f;
    const Vector2 overlap = engine::Camera::Main()->WorldToScreenPoint(between);
    std::vector<std::string> reached;
    for (int tap = 0; tap < 4; ++tap) {
        const long errors = Level::Heard("error");
        level.Click(overlap);
        EXPECT_EQ(Level::Heard("error"), errors + 1) << "tap " << tap;
        const std::vector<std::string> pulses = level.Pulsing();
        reached.push_back(pulses.size() == 1 ? pulses[0] : "(" + std::to_string(pulses.size()) + " pulses)");
        level.Frames(4);
    }
    EXPECT_EQ(reached, (std::vector<std::string>{
                           "Barracks/Crossbow Barracks/Hint", "Barracks/Swordsman Barracks/Hint",
                           "Barracks/Crossbow Barracks/Hint", "Barracks/Swordsman Barracks/Hint"}));
    EXPECT_EQ(level.Slots(), "villager | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot")
        << "the villager waits on";
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(SoldierLoopScenario, TheDefenceOnItsFiguresFromTheStartIsTheFiguresOwn) {
    Level level;
    ASSERT_TRUE(level.loaded);
    level.Start();

    // The towers and swordsmen the level starts with stand on their figures: a tap opens their popup
    // (a crossbow of a three-level chain shows three pips, a swordsman one), and their death empties the
    // figure, which then takes soldiers like any other.
    struct Case {
        const char* figure;
        const char* unit;
        int pips;
        const char* greyed;
    };
    const Case cases[] = {{"Ford Tower", "Crossbow Tower", 3, "crossbow"},
                          {"North Post", "Swordsman", 1, "swordsman"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        const std::string path = std::string("Defence/") + c.figure;
        ActivateWithPoolFigureScript& figure = level.Figure(c.figure);
        ASSERT_TRUE(figure.TowerIsEquipped());
        ASSERT_NE(figure.BaseUnit(), nullptr);
        EXPECT_EQ(&figure.BaseUnit()->GetObject(), &level.Find(path + "/" + c.unit));
        EXPECT_FALSE(figure.IsDestroyed()) << "never emptied yet";
        EXPECT_FALSE(level.Shown(path + "/Picture"));

        level.Click(path);
        ASSERT_TRUE(level.Shown("Canvas/Popup/Remove"));
        int pips = 0;
        for (const char* pip : {"Canvas/Popup/Level 1", "Canvas/Popup/Level 2", "Canvas/Popup/Level 3"})
            pips += level.Shown(pip) ? 1 : 0;
        EXPECT_EQ(pips, c.pips);
        EXPECT_FALSE(level.Shown("Canvas/Popup/Choose 0")) << "no soldier of its kind waits";

        const engine::Ref<BaseUnit> unit(figure.BaseUnit());
        const Vector2 remove = level.ScreenPoint("Canvas/Popup/Remove");
        level.world.PointerDown(remove);
        level.Frames(4);
        level.world.PointerUp(remove);
        level.Frames(1);
        ASSERT_TRUE(unit);
        EXPECT_TRUE(unit->UnitIsDead());
        EXPECT_FALSE(figure.TowerIsEquipped());
        EXPECT_TRUE(figure.IsDestroyed()) << "empty and accepting";
        EXPECT_TRUE(level.Shown(path + "/Picture"));
        EXPECT_EQ(level.Get<engine::SpriteRenderer>(path + "/Picture").sprite->Name(), c.greyed);
        level.Frames(4);
        EXPECT_FALSE(unit) << "the dead unit is gone";
    }
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(SoldierLoopScenario, EachGateFrontClosesTheBarracksBehindItWhileRaidersStandThere) {
    Level level;
    ASSERT_TRUE(level.loaded);
    level.Start();
    level.AwaitVillager();
    level.Click("Barracks/Crossbow Barracks");
    battle::BaseBuilding& crossbows = level.Barracks("Crossbow Barracks");
    battle::BaseBuilding& swordsmen = level.Barracks("Swordsman Barracks");
    ASSERT_EQ(crossbows.trainingStatus, TrainingStatus::IN_TRAINING);

    // Raiders at the northern gate front close the crossbow barracks (the training under way is lost);
    // the southern one goes on. Once they are gone it opens again, and it trains for the pool.
    auto& north = level.Get<battle::LanePoint>("Lanes/North Lane/Gate Front");
    auto& south = level.Get<battle::LanePoint>("Lanes/South Lane/Gate Front");
    // A stand-in for a raider that reached the gate: held still, it only has to be there.
    auto& raider = level.world.Create("Raider").AddComponent<battle::EnemyScript>();
    raider.GetObject().SetActive(false);
    north._enemiesPastThisPoint = {&raider};
    north.RefreshBaseBuildingStatus();
    south.RefreshBaseBuildingStatus();
    EXPECT_EQ(crossbows.trainingStatus, TrainingStatus::CLOSED);
    EXPECT_TRUE(level.Shown("Barracks/Crossbow Barracks/Closed"));
    EXPECT_EQ(swordsmen.trainingStatus, TrainingStatus::OPEN_FOR_TRAINING);
    EXPECT_FALSE(level.Shown("Barracks/Swordsman Barracks/Closed"));
    level.Frames(kCrossbowFrames + 1);
    EXPECT_EQ(level.Get<engine::Image>("Barracks/Crossbow Barracks/Bar").FillAmount(), 0.0f);
    EXPECT_EQ(level.Slots(), kEmptyPool) << "nothing was trained while closed";

    north.RemoveEnemyFromList(raider);
    EXPECT_EQ(crossbows.trainingStatus, TrainingStatus::OPEN_FOR_TRAINING);
    EXPECT_FALSE(level.Shown("Barracks/Crossbow Barracks/Closed"));
    level.AwaitVillager();
    level.Click("Barracks/Crossbow Barracks");
    level.Frames(kCrossbowFrames - 1);
    EXPECT_EQ(level.Slots(), "crossbow-1 | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    EXPECT_EQ(level.world.Problems(), "");
}

}  // namespace
