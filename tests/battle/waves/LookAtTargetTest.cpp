#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/units/IDeathNotifier.h"
#include "battle/waves/LookAtTarget.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/testing/World.h"

namespace {

using battle::LookAtTarget;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

// A unit of the player's side, as far as turning towards it goes: it can tell its death.
class Unit final : public engine::Component, public battle::IDeathNotifier {
public:
    engine::Signal<>& DeathSignal() noexcept override { return died; }
    engine::Signal<> died;
};

class Turning : public ::testing::Test {
protected:
    Object& Place(const char* name, Vector3 at) {
        Object& object = world.Create(name);
        object.GetTransform().SetPosition(at);
        return object;
    }
    [[nodiscard]] float Facing() const { return turner->GetTransform().ZAngle(); }

    engine::testing::World world;
    LookAtTarget* turner = &Place("Tower", {0, 0}).AddComponent<LookAtTarget>();
};

TEST_F(Turning, EasesAboutATwelfthOfTheRemainingArcPerFrameAt60FramesPerSecond) {
    // Facing 90 degrees, with a target straight above: direction 90, so the goal is a quarter turn to 180.
    turner->GetTransform().SetRotation(Quaternion::FromZ(90.0f));
    turner->Target = &Place("Above", {0, 3}).GetTransform();
    int finished = 0;
    turner->onRotationFinished.Subscribe([&] { ++finished; });

    std::vector<float> remaining{90.0f};
    for (int i = 0; i < 6; ++i) {
        world.Step(kFrame);
        remaining.push_back(180.0f - Facing());
    }
    EXPECT_EQ(turner->angle, 90.0f);
    EXPECT_NEAR(std::fabs(turner->desiredRotation.ZDegrees()), 180.0f, 1e-4f);
    for (std::size_t i = 1; i < remaining.size(); ++i) {
        const float covered = (remaining[i - 1] - remaining[i]) / remaining[i - 1];
        EXPECT_GT(covered, 1.0f / 14.0f) << "frame " << i;
        EXPECT_LT(covered, 1.0f / 11.0f) << "frame " << i;
    }
    EXPECT_EQ(finished, 0);

    world.RunFor(5.0, kFrame);
    EXPECT_NEAR(std::fabs(Facing()), 180.0f, 0.01f);
    EXPECT_GT(finished, 0);
    const int before = finished;
    world.Step(kFrame);
    EXPECT_EQ(finished, before + 1) << "raised in every frame at the goal";
}

TEST_F(Turning, AFirstDirectionOfExactlyZeroKeepsTheStartingGoal) {
    // The last direction starts at 0 with the goal at no turn, and the goal is only worked out again
    // when the direction changes, so a target straight to the right leaves the turner as it is.
    turner->Target = &Place("Right", {3, 0}).GetTransform();
    int finished = 0;
    turner->onRotationFinished.Subscribe([&] { ++finished; });
    world.RunFor(1.0, kFrame);
    EXPECT_EQ(Facing(), 0.0f);
    EXPECT_EQ(finished, 60);

    turner->Target->SetPosition({3, 0.5f});
    world.RunFor(2.0, kFrame);
    EXPECT_NEAR(Facing(), std::atan2(0.5f, 3.0f) * 57.29578f + 90.0f, 0.01f);
}

TEST_F(Turning, TheGoalIsTheDirectionPlusAQuarterTurn) {
    turner->rotationSpeed = 1000.0f;  // t is held at 1: the turn completes in one frame
    turner->Target = &Place("Up right", {2, 2}).GetTransform();
    int finished = 0;
    turner->onRotationFinished.Subscribe([&] { ++finished; });
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(turner->angle, 45.0f);
    EXPECT_NEAR(Facing(), 135.0f, 1e-3f);
    EXPECT_EQ(finished, 1);

    turner->Target = &Place("Below", {0, -4}).GetTransform();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(turner->angle, -90.0f);
    EXPECT_NEAR(Facing(), 0.0f, 1e-3f);
}

TEST_F(Turning, ATemporaryTargetWinsUntilItsUnitDies) {
    turner->rotationSpeed = 1000.0f;
    turner->Target = &Place("Lane point", {3, 0}).GetTransform();
    Object& unitObject = Place("Soldier", {0, 3});
    auto& unit = unitObject.AddComponent<Unit>();
    Object& rock = Place("Rock", {-3, 0});

    turner->SetInterimTarget(&rock);
    EXPECT_FALSE(turner->InterimTarget()) << "an object that cannot die is no target";

    turner->SetInterimTarget(&unitObject);
    EXPECT_EQ(turner->InterimTarget(), &unitObject);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(turner->angle, 90.0f);

    Object& otherObject = Place("Other soldier", {0, -3});
    auto& other = otherObject.AddComponent<Unit>();
    turner->SetInterimTarget(&otherObject);
    EXPECT_EQ(turner->InterimTarget(), &unitObject) << "the first temporary target stays while present";
    EXPECT_EQ(other.died.Count(), 0u);

    unit.died.Raise();
    EXPECT_FALSE(turner->InterimTarget());
    EXPECT_EQ(unit.died.Count(), 0u) << "it stops listening once it switched back";
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(turner->angle, 0.0f) << "back to the default target";

    // A temporary target that is removed without dying counts as absent; a new one may follow.
    turner->SetInterimTarget(&otherObject);
    world.GetEngine().Destroy(otherObject);
    world.Step(kFrame);  // it still turns towards the soldier in the frame it goes
    EXPECT_FLOAT_EQ(turner->angle, -90.0f);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(turner->angle, 0.0f);
    turner->SetInterimTarget(&unitObject);
    EXPECT_EQ(turner->InterimTarget(), &unitObject);
}

TEST_F(Turning, WithoutATargetNothingTurns) {
    turner->GetTransform().SetRotation(Quaternion::FromZ(30.0f));
    int finished = 0;
    turner->onRotationFinished.Subscribe([&] { ++finished; });
    world.RunFor(1.0, kFrame);
    EXPECT_NEAR(Facing(), 30.0f, 1e-4f);
    EXPECT_EQ(finished, 0);
}

TEST(Rotations, AnglesBelowTheDotThresholdCountAsArrived) {
    EXPECT_EQ(battle::AngleBetween(Quaternion::FromZ(10.0f), Quaternion::FromZ(10.0f)), 0.0f);
    EXPECT_EQ(battle::AngleBetween(Quaternion::FromZ(10.0f), Quaternion::FromZ(10.1f)), 0.0f);
    EXPECT_NEAR(battle::AngleBetween(Quaternion::FromZ(0.0f), Quaternion::FromZ(90.0f)), 90.0f, 1e-3f);
    // q and -q are one rotation.
    const Quaternion q = Quaternion::FromZ(40.0f);
    EXPECT_EQ(battle::AngleBetween(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    const Quaternion half =
        battle::Nlerp(Quaternion::FromZ(0.0f), Quaternion{-0.0f, -0.0f, -q.z, -q.w}, 0.5f);
    EXPECT_NEAR(half.ZDegrees(), 20.0f, 1e-3f) << "the blend takes the shorter way";
}

}  // namespace
