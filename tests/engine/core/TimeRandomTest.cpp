/*
 * Checks the frame clock and the random generator. The clock tests step an engine by fixed amounts
 * and read the static Time values that the step leaves behind, both scaled and unscaled. The
 * random test compares two equally seeded generators, then draws often enough to see both ends of
 * each range.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

TEST(Time, ScaleInForceAtTheStartOfTheFrameDrivesGameTime) {
    Engine engine;
    struct ScaleSetter : Component {
        void Update() override {
            // The delta is noted before the scale is set, so each entry shows the scale in force
            // when its frame began.
            seen.push_back(Time::DeltaTime());
            Time::SetTimeScale(2.0f);
        }
        std::vector<float> seen;
    };
    auto& setter = engine.CreateObject("o").AddComponent<ScaleSetter>();
    engine.Step(0.25);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_EQ(setter.seen, (std::vector<float>{0.25f, 0.5f, 0.5f})) << "a new scale waits for the next frame";
    // Game time adds the scaled deltas, 0.25 + 0.5 + 0.5 = 1.25, while real time adds the three
    // raw steps to 0.75.
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.25);
    EXPECT_DOUBLE_EQ(Time::RealTime(), 0.75);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);

    Time::SetTimeScale(0.0f);
    engine.Step(0.25);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 1.25);

    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "a negative scale stops time rather than running it backwards";
}

TEST(Time, ALongStallIsShortenedBeforeScaling) {
    Engine engine;
    engine.Step(5.0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), engine.GetClock().maximumDeltaTime);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 5.0f);
}

TEST(Random, SeededSequencesRepeatAndRangesReachTheirEnds) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));

    Random r(1);
    std::set<int> ints, inclusive, percents;
    // Each bound starts at the opposite end of the range, so the first draw can replace both.
    float lowest = 1.0f, highest = 0.0f;
    // With a fixed seed the draws repeat from run to run, and 20000 of them leave ample room for
    // all 100 percent values to turn up.
    for (int i = 0; i < 20000; ++i) {
        ints.insert(r.Range(3, 6));
        inclusive.insert(r.RangeInclusive(3, 6));
        percents.insert(r.Percent());
    }
    for (int i = 0; i < 1000; ++i) {
        const float f = r.Range(0.0f, 1.0f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5})) << "int ranges exclude their top";
    EXPECT_EQ(inclusive, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(*percents.begin(), 0);
    EXPECT_EQ(*percents.rbegin(), 99);
    EXPECT_EQ(percents.size(), 100u);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5) << "an empty range gives its minimum";
}

}  // namespace
}  // namespace engine::testing
