#include <gtest/gtest.h>

#include "engine/animation/Curve.h"

namespace engine::testing {
namespace {

TEST(Curve, EaseInOutStartsAndEndsFlatAndPassesTheMiddleHalfway) {
    const Curve curve = Curve::EaseInOut(0.0f, 0.0f, 2.0f, 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 10.0f);
    // Flat ends: the first tenth moves far less than a straight line would (1.0).
    EXPECT_LT(curve.Evaluate(0.2f), 0.5f);
    EXPECT_GT(curve.Evaluate(1.8f), 9.5f);
}

TEST(Curve, HoldsTheEndValuesOutsideItsKeys) {
    const Curve curve = Curve::EaseInOut(1.0f, 3.0f, 2.0f, 7.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-100.0f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(100.0f), 7.0f);
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f) << "no keys";
    EXPECT_FLOAT_EQ(Curve({{4.0f, 2.5f, 1.0f, 1.0f}}).Evaluate(9.0f), 2.5f) << "one key";
}

TEST(Curve, TangentsShapeTheHermiteSegment) {
    // Matching slopes on both sides reproduce the straight line exactly.
    const Curve line = Curve::Linear(0.0f, 1.0f, 4.0f, 9.0f);
    for (float t : {0.5f, 1.0f, 2.0f, 3.5f}) EXPECT_FLOAT_EQ(line.Evaluate(t), 1.0f + 2.0f * t);

    // A steep start: at s = 1/2 the value is (v0 + v1)/2 + span * (out0 - in1) / 8.
    const Curve steep({{0.0f, 0.0f, 0.0f, 8.0f}, {2.0f, 2.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(steep.Evaluate(1.0f), 1.0f + 2.0f * 8.0f / 8.0f);
}

TEST(Curve, KeysAreKeptInTimeOrder) {
    Curve curve({{2.0f, 20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
    curve.AddKey({1.0f, 5.0f, 0.0f, 0.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 1.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].time, 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 12.5f);
}

}  // namespace
}  // namespace engine::testing
