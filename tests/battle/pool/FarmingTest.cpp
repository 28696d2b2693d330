/*
 * Checks how a stationed farmer waits, pays into the wallet, runs its event lists and retires,
 * first built in code through FarmField and at the end loaded from JSON. FarmField records the
 * wallet's changes in payments and their game times in paidAt, so a test sets the options,
 * advances the world and compares the lists afterwards. Time moves in quarter-second frames, which
 * floating point holds exactly, so times can be compared for equality. Building the field already
 * wakes the farmer, while its harvests need frames to pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "battle/pool/FarmPointsOverTime.h"
#include "battle/pool/GetVillagerEvent.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "tests/battle/pool/FarmingTestKit.h"
#include "tests/battle/pool/PoolTestKit.h"

namespace {

using farmtest::FarmField;
using farmtest::FarmOptions;

/// Counts its runs.
class CountingEvent final : public VeskEngine::Events::IEvent {
public:
    // Keeps a reference, not a copy, so the test can read the count after the farmer that owned
    // the event has gone. The counter must outlive the last run.
    explicit CountingEvent(int& runs) : m_runs(runs) {}
    void Execute(engine::Transform* emitter) override {
        ++m_runs;
        EXPECT_TRUE(emitter != nullptr && emitter->Name() == "Farmer") << "the farmer is the emitter";
    }

private:
    int& m_runs;
};

// With 50 a harvest and a limit of 100 the total goes 50, 100, 150. 150 is the first total above
// the limit, so the third payment also runs the destroy events.
TEST(FarmPointsOverTime, WithTheDefaultsAFarmerPaysThreeTimesAndRetiresAtTheThird) {
    FarmField field;
    int harvests = 0;
    int retirements = 0;
    field.farmer->liOnExecuteFarmingEvents.push_back(std::make_unique<CountingEvent>(harvests));
    field.farmer->liDestroyEvents.push_back(std::make_unique<CountingEvent>(retirements));
    EXPECT_EQ(field.payLabel->text, "50");
    EXPECT_FLOAT_EQ(field.slider->Value(), 1.0f);

    std::vector<float> sliderAfterPayment;
    std::size_t seen = 0;
    // 200 frames are 50 s, enough for three waits of at most 9 s and the two label seconds between
    // them, 29 s in all. The bound ends the loop if payments stop coming.
    for (int frame = 0; frame < 200 && field.payments.size() < 3; ++frame) {
        field.Step();
        if (field.payments.size() > seen) {
            seen = field.payments.size();
            EXPECT_TRUE(field.LabelShown()) << "the pay shows after payment " << seen;
            sliderAfterPayment.push_back(field.slider->Value());
            // 0.75 s is three frames, so the fourth frame completes the label's second. The third
            // payment is left out because the label then stays.
            if (seen < 3) {
                field.RunFor(0.75);
                EXPECT_TRUE(field.LabelShown());
                field.Step();
                EXPECT_FALSE(field.LabelShown()) << "for one second";
            }
        }
    }
    EXPECT_EQ(field.payments, (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(field.points->Points(), 150);
    // After the first 1 - 50/100 in float, not 1 - 0; after the second 0; the third retires it and
    // leaves the slider as it was.
    EXPECT_EQ(sliderAfterPayment, (std::vector<float>{0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(harvests, 3);
    EXPECT_EQ(retirements, 1);
    EXPECT_TRUE(field.unit->UnitIsDead());
    EXPECT_TRUE(field.LabelShown()) << "the label stays up once it retired";

    field.RunFor(30.0);
    EXPECT_EQ(field.payments.size(), 3u) << "a retired farmer pays no more";
    EXPECT_EQ(field.world.Problems(), "");
}

TEST(FarmPointsOverTime, WaitsAWholeNumberOfSecondsFromTheLowerBoundToBelowTheUpperOne) {
    struct Case {
        std::vector<int> range;
        std::set<int> waits;
    };
    const Case cases[] = {
        {{5, 10}, {5, 6, 7, 8, 9}},
        {{5, 6}, {5}},
        {{3, 3}, {3}},  // an empty range waits its lower bound
        {{2, 4, 99}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range[0]) + " to " + std::to_string(c.range[1]));
        FarmField field({.pay = 1, .limit = 1000000, .timeRange = c.range});
        // In 1320 s, with at most 9 s of waiting and 1 s of label a round, at least 132 payments
        // come, so each length in the range has many chances to be drawn. The shortest round, 2 +
        // 1 s, gives 440 payments of 1, far below the limit.
        field.RunFor(120.0 * 11.0);
        ASSERT_GE(field.paidAt.size(), 100u);
        std::set<int> waits;
        double previous = 0.0;
        for (std::size_t i = 0; i < field.paidAt.size(); ++i) {
            // Between payments the label shows for a second before the next wait begins.
            const double wait = field.paidAt[i] - previous - (i == 0 ? 0.0 : 1.0);
            EXPECT_EQ(wait, std::floor(wait)) << "payment " << i;
            waits.insert(static_cast<int>(wait));
            previous = field.paidAt[i];
        }
        // Comparing the sets checks both directions: a wait outside the range adds an entry, a
        // length that was never drawn leaves one out.
        EXPECT_EQ(waits, c.waits);
    }
}

TEST(FarmPointsOverTime, RetiresOnlyOncePaidMoreThanTheLimit) {
    struct Case {
        int pay;
        int limit;
        int payments;
    };
    // 30 of 100 pays up to 30, 60, 90, 120 and retires at the fourth. 100 of 100 only meets the
    // limit at the first payment and needs a second. With a limit of 0 the first payment is
    // already above it.
    for (const Case c :
         {Case{100, 100, 2}, Case{50, 100, 3}, Case{30, 100, 4}, Case{200, 100, 1}, Case{10, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.pay) + " of " + std::to_string(c.limit));
        FarmField field({.pay = c.pay, .limit = c.limit});
        // Taken before the run, because field.unit is a plain pointer and dangles once the unit is
        // removed; the Ref turns false instead.
        const engine::Ref<battle::BaseUnit> farmer(field.unit);
        field.RunFor(100.0);
        EXPECT_EQ(field.payments.size(), static_cast<std::size_t>(c.payments));
        EXPECT_FALSE(farmer) << "retired: the unit died and was removed";
        EXPECT_EQ(field.world.Problems(), "");
    }
}

TEST(FarmPointsOverTime, OnceItFindsItselfDisabledItStopsForGood) {
    FarmField field;
    // Lets the first wait begin, so that the switch-off falls inside it.
    field.Step();
    field.farmer->SetEnabled(false);  // during the first wait: that harvest still comes
    field.RunFor(30.0);
    EXPECT_EQ(field.payments, std::vector<int>{50});
    field.farmer->SetEnabled(true);
    field.RunFor(30.0);
    EXPECT_EQ(field.payments, std::vector<int>{50}) << "enabling it again does not restart the harvests";
    EXPECT_FALSE(field.unit->UnitIsDead());
}

TEST(FarmPointsOverTime, ARangeWithoutTwoBoundsIsNamedAndPaysNothing) {
    FarmField field({.timeRange = {5}});
    // The complaint comes while the field is being built, before a frame has run.
    EXPECT_TRUE(field.world.Logged(engine::LogLevel::Error,
                                   "FarmPointsOverTime on 'Farmer': _timeRange needs two entries"));
    field.RunFor(30.0);
    EXPECT_TRUE(field.payments.empty());
}

TEST(FarmPointsOverTime, AFarmerFromContentGrantsVillagersAtEachHarvest) {
    pooltest::PoolField pool({.slots = 3});
    auto wallet = engine::Object::Make("Points");
    auto& points = wallet->AddComponent<battle::PointScript>();
    points.pointsText = &wallet->AddComponent<engine::Text>();
    std::vector<std::unique_ptr<engine::Object>> roots;
    roots.push_back(std::move(wallet));
    pool.world.GetEngine().Adopt(std::move(roots));

    auto files = std::make_shared<engine::MemoryContent>();
    files->Add("templates/units/farmer.json", R"({
      "name": "Farmer",
      "components": [
        {"type": "BaseUnit", "_health": 3},
        {"type": "FarmPointsOverTime", "_pointsOverTime": 20, "_iPointsToDestroy": 30, "_timeRange": [2, 3],
         "m_baseUnit": {"object": "Farmer", "component": "BaseUnit"},
         "_pointsText": {"object": "Farmer/Pay", "component": "Text"},
         "m_slider": {"object": "Farmer/Share", "component": "Slider"},
         "liOnExecuteFarmingEvents": [{"type": "GetVillagerEvent", "m_iVillagerAmount": 1}],
         "liDestroyEvents": [{"type": "GetVillagerEvent", "m_iVillagerAmount": 2}]}
      ],
      "children": [{"name": "Pay", "active": false, "components": [{"type": "Text"}]},
                   {"name": "Share", "components": [{"type": "Slider"}]}]
    })");
    engine::ContentLoader loader{files};
    auto made = loader.LoadTemplate("units/farmer");
    ASSERT_TRUE(made) << made.error;
    engine::Object& farmer = pool.world.GetEngine().Instantiate(*made.value);

    // The range [2, 3] leaves 2 s as the one possible wait. The first harvest comes at 2 s; 1 s of
    // label and 2 s more put the second at 5 s, where 40 passes the limit of 30.
    pool.world.RunFor(2.0, pooltest::kFrame);
    EXPECT_EQ(points.Points(), 20);
    EXPECT_EQ(pool.Slots(), "Villager | - | -");
    pool.world.RunFor(3.0, pooltest::kFrame);
    EXPECT_EQ(points.Points(), 40);
    // Four villagers are granted for three slots: one at 2 s, then one for the harvest and two for
    // retiring at 5 s. The last finds no free slot and takes a villager's place, so the row looks
    // as it would with three.
    EXPECT_EQ(pool.Slots(), "Villager | Villager | Villager") << "one at the harvest, two at retiring";
    EXPECT_TRUE(farmer.GetComponent<battle::BaseUnit>()->UnitIsDead());
    EXPECT_EQ(pool.world.Problems(), "");
}

}  // namespace
