// Plays the spending side of the shipped second level as a player does: the buy buttons and the world cards
// through the pointer, a farmer bought and put on its field, and raiders walking into the two traps on the
// lanes. Everything is judged by what the player sees: the points on the top left, what the pool's slots
// hold, what a barracks trains, where a card lies, whether a figure is empty, who is still standing and how
// fast they walk.
//
// The waves are held back (the spawner waits for a start that never comes), so the only points that come in
// are the farmer's and those of raiders the traps kill. The raiders of the trap cases are copies of the
// shipped raider, put on a lane before a trap and walking it as the spawner's raiders do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/barracks/BaseBuilding.h"
#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/match/IEnemyRegistry.h"
#include "battle/points/PointScript.h"
#include "battle/pool/PoolSoldier.h"
#include "battle/traps/MudTrapScript.h"
#include "battle/traps/SpikeTrapScript.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "battle/waves/SpawnManager.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/scenarios/ShippedPlay.h"

namespace {

using battle::ActivateWithPoolFigureScript;
using battle::BaseUnit;
using battle::EnemyScript;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Both frame lengths are exact in binary: quarters for the clicks and the farm, sixteenths where the traps
// need a raider's steps to be short against its size.
constexpr double kFrame = 0.25;
constexpr double kFineFrame = 1.0 / 16.0;
constexpr const char* kEmptyPool =
    "empty-slot | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot";

/// The shipped second level, started from its start panel, its waves held back, played through the pointer.
class Level : public scenarios::ShippedPlay {
public:
    Level() : ShippedPlay(kFrame) {
        if (!Open(2)) return;
        // Woken, not yet started: the spawner now waits for an outside start.
        battle::SpawnManager::Instance->m_bTriggerStartSpawnExternal = true;
        world.Step(kFrame);
        Click("Canvas/Start Panel/Start");
    }

    /// The total on the top left, as the label shows it.
    [[nodiscard]] std::string PointsShown() { return Get<engine::Text>("Canvas/Points").text; }
    /// Points from outside the player's hands (the kills a held-back wave does not bring).
    static void Earn(int points) { battle::PointScript::Instance->UpdatePointsAndText(points); }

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
    [[nodiscard]] ActivateWithPoolFigureScript& Figure(std::string_view path) {
        return Get<ActivateWithPoolFigureScript>(path);
    }

    /// Taps the figure, holds its popup's remove button for a second and lets go: the unit on it dies.
    void RemoveUnitOn(std::string_view figurePath) {
        ActivateWithPoolFigureScript& figure = Figure(figurePath);
        ASSERT_TRUE(figure.TowerIsEquipped()) << figurePath;
        const engine::Ref<BaseUnit> unit(figure.BaseUnit());
        Click(figurePath);
        ASSERT_TRUE(Shown("Canvas/Popup/Remove")) << "the popup of " << figurePath;
        const Vector2 remove = ScreenPoint("Canvas/Popup/Remove");
        world.PointerDown(remove);
        Frames(4);
        world.PointerUp(remove);
        Frames(1);
        ASSERT_TRUE(unit);
        ASSERT_TRUE(unit->UnitIsDead());
        Frames(8);  // the corpse is carried off
        ASSERT_FALSE(unit);
    }

    /// A copy of the shipped raider standing at `at` on `lane`, walking on towards the lane's point
    /// `towards`, known to the match as the spawner's raiders are.
    EnemyScript& Raider(std::string_view lane, Vector3 at, std::string_view towards) {
        auto made = world.Content().LoadTemplate("enemies/raider");
        if (!made.value) throw std::runtime_error(made.error);
        Object& copy = engine::Instantiate(*made.value);
        copy.GetTransform().SetPosition(at);
        EnemyScript& raider = *copy.GetComponent<EnemyScript>();
        auto& laneScript = Get<battle::LaneScript>("Lanes/" + std::string(lane));
        const auto& points = laneScript.lanePoints;
        const auto next = std::find_if(points.begin(), points.end(), [towards](const auto& point) {
            return point && point->GetObject().Name() == towards;
        });
        if (next == points.end()) throw std::runtime_error("no lane point " + std::string(towards));
        raider.AttachedLaneScript = &laneScript;
        raider.nextLaneIndex = static_cast<int>(next - points.begin());
        battle::IEnemyRegistry::Instance->AppendEnemy(engine::Ref<EnemyScript>(&raider));
        return raider;
    }
};

/// Whether the raider's body touches the trap's drawn circle (the two circles overlap); never once the
/// trap is gone.
bool StandsIn(const EnemyScript& raider, const engine::Ref<Object>& trap) {
    if (!trap) return false;
    const auto* body = raider.GetObject().GetComponent<engine::CircleCollider>();
    const auto* area = trap->GetComponent<engine::CircleCollider>();
    const Vector3 a = raider.GetTransform().Position();
    const Vector3 b = trap->GetTransform().Position();
    return std::hypot(a.x - b.x, a.y - b.y) < body->radius + area->radius;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- Buying at the buy buttons ----

TEST(SpendingScenario, TheCrossbowButtonSellsAtExactlyItsPriceAndStopsAtZero) {
    Level level;
    ASSERT_TRUE(level.loaded);
    const auto& button = level.Get<engine::Button>("Canvas/Buy Crossbow");
    EXPECT_EQ(level.Get<engine::Text>("Canvas/Buy Crossbow/Cost").text, "100");
    ASSERT_TRUE(level.Get<engine::Image>("Canvas/Buy Crossbow/Picture").sprite);
    EXPECT_EQ(level.Get<engine::Image>("Canvas/Buy Crossbow/Picture").sprite->Name(), "crossbow");
    EXPECT_EQ(level.PointsShown(), "0");
    EXPECT_FALSE(button.interactable) << "nothing to spend yet";

    // One point short: the button is greyed and a click buys nothing.
    Level::Earn(99);
    EXPECT_FALSE(button.interactable);
    level.Click("Canvas/Buy Crossbow");
    EXPECT_EQ(level.PointsShown(), "99");
    EXPECT_EQ(level.Slots(), kEmptyPool);

    // Exactly the price: the click spends it all and a crossbow waits in the first slot.
    Level::Earn(1);
    EXPECT_TRUE(button.interactable);
    const long trained = Level::Heard("train-villager");
    level.Click("Canvas/Buy Crossbow");
    EXPECT_EQ(level.PointsShown(), "0");
    EXPECT_EQ(level.Slots(), "crossbow-1 | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    const auto& slot = level.Get<engine::Image>("Canvas/Pool Row/Slot 0");
    ASSERT_TRUE(slot.sprite);
    EXPECT_EQ(slot.sprite->Name(), "crossbow") << "the slot shows the bought crossbow";
    EXPECT_EQ(Level::Heard("train-villager"), trained + 1);

    // At 0 the button is greyed again: a second click neither charges nor buys.
    EXPECT_FALSE(button.interactable);
    level.Click("Canvas/Buy Crossbow");
    EXPECT_EQ(level.PointsShown(), "0");
    EXPECT_EQ(level.Slots(), "crossbow-1 | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    EXPECT_EQ(Level::Heard("train-villager"), trained + 1);
    EXPECT_EQ(level.world.Problems(), "");
}

// ---- Dragging the world cards onto the barracks ----

TEST(SpendingScenario, ACardDroppedOnABarracksBindsItChargesOnceAndGlidesBackToWhereItWasPickedUp) {
    Level level;
    ASSERT_TRUE(level.loaded);
    Level::Earn(300);
    const std::string card = "Cards/Swordsman Card";
    Object& cardObject = level.Find(card);
    const Vector3 home = cardObject.GetTransform().Position();
    Object& cards = level.Find("Cards");

    // Each drop of the swordsman card (price 80): on a barracks it binds that barracks alone and costs
    // the price once; on the open field it costs nothing. The card always glides home afterwards.
    struct Case {
        const char* dropOn;  // a barracks, or nullptr for a spot of open field
        const char* points;
    };
    const Case cases[] = {
        {"Barracks/Crossbow Barracks", "220"}, {nullptr, "220"}, {"Barracks/Barricade Barracks", "140"}};
    // Open grass near the top left, clear of every figure, barracks and popup box.
    const Vector2 field = engine::Camera::Main()->WorldToScreenPoint({-7.5f, 5.2f, 0.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropOn ? c.dropOn : "open field");
        std::vector<std::string> trainedBefore;
        for (const char* barracks :
             {"Barracks/Crossbow Barracks", "Barracks/Swordsman Barracks", "Barracks/Barricade Barracks"})
            trainedBefore.push_back(level.Get<battle::BaseBuilding>(barracks).TrainedSoldierType()->Name());
        const Vector2 target = c.dropOn ? level.ScreenPoint(c.dropOn) : field;

        // Picked up: the "lifted" mark shows; the card follows the pointer across the field.
        level.world.PointerDown(level.ScreenPoint(card));
        level.Frames(1);
        EXPECT_TRUE(level.Shown(card + "/Lifted"));
        const Vector2 halfway = (level.ScreenPoint(card) + target) * 0.5f;
        level.world.PointerMove(halfway);
        level.Frames(1);
        EXPECT_LT(Vector2::Distance(level.ScreenPoint(card), halfway), 0.5f)
            << "the card is under the pointer";
        level.world.PointerMove(target);
        level.Frames(1);
        EXPECT_LT(Vector2::Distance(level.ScreenPoint(card), target), 0.5f);
        const long stationed = Level::Heard("stationed");
        const long errors = Level::Heard("error");
        level.world.PointerUp(target);
        level.Frames(1);
        EXPECT_FALSE(level.Shown(card + "/Lifted"));
        EXPECT_EQ(level.PointsShown(), c.points);
        EXPECT_EQ(Level::Heard("stationed"), stationed + (c.dropOn ? 1 : 0));
        EXPECT_EQ(Level::Heard("error"), errors) << "a drop on open grass is silent";

        int index = 0;
        for (const char* barracks :
             {"Barracks/Crossbow Barracks", "Barracks/Swordsman Barracks", "Barracks/Barricade Barracks"}) {
            const std::string trained =
                level.Get<battle::BaseBuilding>(barracks).TrainedSoldierType()->Name();
            if (c.dropOn != nullptr && std::string_view(barracks) == c.dropOn) {
                EXPECT_EQ(trained, "swordsman-1") << barracks;
                EXPECT_EQ(level.Get<engine::SpriteRenderer>(barracks).sprite->Name(), "sword-barracks");
            } else {
                EXPECT_EQ(trained, trainedBefore[static_cast<std::size_t>(index)]) << barracks;
            }
            ++index;
        }

        // The glide home at the card's 8 units a second: 2 units a frame, never a jump, and it ends
        // exactly where the card was picked up, back in its row.
        float left = FlatDistance(cardObject.GetTransform().Position(), home);
        ASSERT_GT(left, 2.0f);
        int frames = 0;
        while (FlatDistance(cardObject.GetTransform().Position(), home) > 0.0f && frames < 40) {
            level.Frames(1);
            const float now = FlatDistance(cardObject.GetTransform().Position(), home);
            EXPECT_NEAR(left - now, std::min(left, 2.0f), 1e-3f) << "frame " << frames;
            left = now;
            ++frames;
        }
        EXPECT_EQ(cardObject.GetTransform().Position(), home);
        level.Frames(1);
        EXPECT_EQ(cardObject.GetTransform().Parent(), &cards.GetTransform());
        EXPECT_EQ(level.PointsShown(), c.points) << "the way home costs nothing";
    }
    EXPECT_EQ(level.world.Problems(), "");
}

// ---- The farmer on its field ----

TEST(SpendingScenario, AFarmerOnTheFieldPaysSixTimesThenRetiresAndTheFieldTakesAnother) {
    Level level;
    ASSERT_TRUE(level.loaded);
    ActivateWithPoolFigureScript& farm = level.Figure("Farm");
    EXPECT_FALSE(farm.TowerIsEquipped()) << "the field starts empty";
    EXPECT_EQ(level.Get<engine::Text>("Canvas/Buy Farmer/Cost").text, "80");

    // Bought for exactly its price and put on the field.
    Level::Earn(80);
    level.Click("Canvas/Buy Farmer");
    EXPECT_EQ(level.PointsShown(), "0");
    ASSERT_EQ(level.Slots(), "farmer | empty-slot | empty-slot | empty-slot | empty-slot | empty-slot");
    level.Click("Farm");
    ASSERT_TRUE(farm.TowerIsEquipped());
    ASSERT_TRUE(level.Has("Farm/Farmer"));
    EXPECT_EQ(level.Slots(), kEmptyPool);
    const double stationedAt = engine::Time::GameTime();

    // 40 points a harvest, 4 to 6 whole seconds apart plus the second the pay is shown between two
    // harvests; more than 200 paid (the sixth harvest, 240) and the farmer retires, leaving the field empty.
    const long harvests = Level::Heard("farming-ready");
    std::vector<std::string> totals;
    std::vector<double> paidAt;
    std::string last = level.PointsShown();
    for (int frame = 0; frame < 4 * 60 && farm.TowerIsEquipped(); ++frame) {
        level.Frames(1);
        if (level.PointsShown() != last) {
            last = level.PointsShown();
            totals.push_back(last);
            paidAt.push_back(engine::Time::GameTime());
        }
    }
    EXPECT_EQ(totals, (std::vector<std::string>{"40", "80", "120", "160", "200", "240"}));
    EXPECT_EQ(Level::Heard("farming-ready"), harvests + 6);
    ASSERT_FALSE(paidAt.empty());
    EXPECT_GE(paidAt[0] - stationedAt, 4.0);
    EXPECT_LE(paidAt[0] - stationedAt, 6.0);
    for (std::size_t i = 1; i < paidAt.size(); ++i) {
        const double gap = paidAt[i] - paidAt[i - 1];
        EXPECT_GE(gap, 5.0) << "harvest " << i;
        EXPECT_LE(gap, 7.0) << "harvest " << i;
        EXPECT_EQ(gap, std::floor(gap)) << "whole seconds, harvest " << i;
    }
    EXPECT_FALSE(farm.TowerIsEquipped()) << "the farmer retired at the sixth harvest";
    EXPECT_TRUE(farm.IsDestroyed()) << "empty and accepting";
    EXPECT_TRUE(level.Shown("Farm/Picture"));

    // Retired, it pays no more; the field takes the next farmer.
    level.Frames(4 * 10);
    EXPECT_EQ(level.PointsShown(), "240");
    EXPECT_FALSE(level.Has("Farm/Farmer")) << "the retired farmer has left";
    level.Click("Canvas/Buy Farmer");
    EXPECT_EQ(level.PointsShown(), "160");
    level.Click("Farm");
    EXPECT_TRUE(farm.TowerIsEquipped());
    EXPECT_TRUE(level.Has("Farm/Farmer"));
    EXPECT_EQ(level.Slots().find("farmer"), std::string::npos)
        << "the farmer left the pool: " << level.Slots();
    EXPECT_EQ(level.world.Problems(), "");
}

// ---- The traps on the lanes ----

TEST(SpendingScenario, TheSpikesFireAtTheFifthRaiderAndKillAllFiveAtOnce) {
    Level level;
    ASSERT_TRUE(level.loaded);
    // The crossroads crossbow covers the spikes; the player takes it down so the spikes alone decide.
    level.RemoveUnitOn("Defence/Crossroads Tower");
    const engine::Ref<Object> spikes(&level.Find("Traps/Spikes"));
    const engine::Ref<battle::SpikeTrapScript> trap(spikes->GetComponent<battle::SpikeTrapScript>());
    EXPECT_TRUE(level.Shown("Traps/Spikes/Armed"));
    EXPECT_FALSE(level.Shown("Traps/Spikes/Fired"));

    // Five raiders in a file on the south lane, a quarter second apart, walking west onto the spikes.
    const Vector3 marsh = level.Find("Lanes/South Lane/Marsh").GetTransform().Position();
    std::vector<engine::Ref<EnemyScript>> raiders;
    for (int i = 0; i < 5; ++i)
        raiders.emplace_back(&level.Raider(
            "South Lane", marsh + Vector3(0.3f * static_cast<float>(i), 0.0f, 0.0f), "Willows"));
    const int pointsBefore = battle::PointScript::Instance->Points();

    int mostInsideWhileArmed = 0;
    int insideWhenFired = -1;
    for (int frame = 0; frame < 16 * 6 && insideWhenFired < 0; ++frame) {
        // Who stands on the spikes now is what the next frame's contacts see.
        int inside = 0;
        for (const auto& raider : raiders)
            if (raider && StandsIn(*raider, spikes)) ++inside;
        level.Frames(1, kFineFrame);
        if (trap && trap->TrapIsExecuted()) {
            insideWhenFired = inside;
            break;
        }
        mostInsideWhileArmed = std::max(mostInsideWhileArmed, inside);
        for (const auto& raider : raiders) {
            ASSERT_TRUE(raider);
            EXPECT_EQ(raider->Health(), 4) << "nobody is hurt while the spikes are armed";
        }
        EXPECT_TRUE(level.Shown("Traps/Spikes/Armed"));
    }
    EXPECT_EQ(mostInsideWhileArmed, 4) << "four on the spikes do not fire them";
    EXPECT_EQ(insideWhenFired, 5) << "the fifth does";
    for (const auto& raider : raiders) {
        ASSERT_TRUE(raider);
        EXPECT_LE(raider->Health(), 0) << "each raider dies";
    }
    EXPECT_TRUE(level.Shown("Traps/Spikes/Fired"));
    EXPECT_FALSE(level.Shown("Traps/Spikes/Armed"));
    EXPECT_EQ(battle::PointScript::Instance->Points(), pointsBefore + 5 * 50) << "each kill pays";

    level.Frames(4 * 3);
    for (const auto& raider : raiders) EXPECT_FALSE(raider) << "the dead are carried off";
    EXPECT_FALSE(level.Has("Traps/Spikes")) << "the fired trap is gone";
    EXPECT_EQ(level.world.Problems(), "");
}

TEST(SpendingScenario, TheMudSlowsEachRaiderThatWadesInAndIsWornOutByTheFourth) {
    Level level;
    ASSERT_TRUE(level.loaded);
    // The crossroads crossbow covers the mud; the player takes it down so the raiders walk through whole.
    level.RemoveUnitOn("Defence/Crossroads Tower");
    const engine::Ref<Object> mud(&level.Find("Traps/Mud"));
    const engine::Ref<battle::MudTrapScript> trap(mud->GetComponent<battle::MudTrapScript>());
    // Past this the raider has left the mud well behind, and has not yet turned at the crossroads.
    const float pastTheMud = mud->GetTransform().Position().x - 1.6f;
    const Vector3 ford = level.Find("Lanes/Middle Lane/Ford").GetTransform().Position();

    // One raider after another from the ford towards the crossroads, through the mud. Each walks its own
    // full speed up to the mud, 0.6 of it for its first second in the mud (the second runs out about a
    // third of the way across) and its full speed again once out. The fourth wears the mud out, and the
    // spent mud goes while it is still wading; the fifth finds none.
    for (int wave = 1; wave <= 5; ++wave) {
        SCOPED_TRACE("raider " + std::to_string(wave));
        const bool mudLeft = level.Has("Traps/Mud");
        EXPECT_EQ(mudLeft, wave <= 4);
        const engine::Ref<EnemyScript> raider(&level.Raider("Middle Lane", ford, "Crossroads"));
        level.Frames(2, kFineFrame);  // set up and under way
        const double dt = kFineFrame;
        auto step = [&] {
            const Vector3 before = raider->GetTransform().Position();
            const bool wasIn = StandsIn(*raider, mud);
            level.Frames(1, kFineFrame);
            return std::pair<float, bool>{
                static_cast<float>(FlatDistance(before, raider->GetTransform().Position()) / dt), wasIn};
        };
        const float fullSpeed = step().first;
        EXPECT_NEAR(fullSpeed, 1.2f, 0.05f + 1e-4f) << "a raider's own pace";

        int slowedSteps = 0;
        int stepsInMud = 0;
        bool leftMud = false;
        for (int frame = 0; frame < 16 * 8 && raider->GetTransform().Position().x > pastTheMud; ++frame) {
            ASSERT_TRUE(raider);
            const auto [speed, wasIn] = step();
            if (wasIn) {
                ++stepsInMud;
                if (stepsInMud == 1) {
                    EXPECT_EQ(trap && !trap->UnitIsDead(), wave < 4)
                        << "the mud wears out as the fourth wades in";
                }
                if (stepsInMud <= 16) {
                    EXPECT_NEAR(speed, 0.6f * fullSpeed, 1e-3f) << "step " << stepsInMud;
                }
                if (std::abs(speed - 0.6f * fullSpeed) < 1e-3f) ++slowedSteps;
            } else {
                leftMud = stepsInMud > 0;
                EXPECT_NEAR(speed, fullSpeed, 1e-3f) << (leftMud ? "after the mud" : "before the mud");
            }
        }
        if (mudLeft) {
            EXPECT_TRUE(leftMud) << "it waded through";
            EXPECT_GE(slowedSteps, 16) << "slowed for its first second in the mud";
        } else {
            EXPECT_EQ(slowedSteps, 0);
        }
        EXPECT_EQ(raider->Health(), 4);

        if (wave < 4) {
            ASSERT_TRUE(trap);
            EXPECT_FALSE(trap->UnitIsDead());
        } else if (wave == 4) {
            level.Frames(4 * 3);
            EXPECT_FALSE(level.Has("Traps/Mud")) << "the spent mud is gone";
        }
        engine::Destroy(raider->GetObject());  // off the field before the next one comes
        level.Frames(1, kFineFrame);
    }
    EXPECT_EQ(level.world.Problems(), "");
}

}  // namespace
