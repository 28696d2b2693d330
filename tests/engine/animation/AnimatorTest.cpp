// The animation controller as an enemy drives it: parameters set by name or by a handle resolved once,
// warnings for parameters it does not declare, triggers consumed each frame and counted for good, and a
// history of what mattered that stays small however long the match runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/testing/World.h"
#include "tests/engine/core/Allocations.h"

namespace engine::testing {
namespace {

using Type = AnimatorParameterType;

// Gives each test one animator with parameters of all four kinds, so that a call of the wrong kind
// can be tried on a name that exists.
class AnimatorParameters : public ::testing::Test {
protected:
    void SetUp() override {
        animator = &world.Create("Raider").AddComponent<Animator>();
        // The position in this list is the handle: Walking is 0, Attack 1, Speed 2, Stars 3 and
        // Shoot 4. Reordering it breaks the handles the tests compare with numbers.
        animator->parameters = {{"Walking", Type::Bool},
                                {"Attack", Type::Trigger},
                                {"Speed", Type::Float},
                                {"Stars", Type::Int},
                                {"Shoot", Type::Bool}};
        world.Step();
    }

    // The history as "<parameter>=<value>" lines.
    std::vector<std::string> History() const {
        // Values are cut to whole numbers: true and a set trigger read as 1, false as 0. A float
        // of 2.5 would read as 2, so compare fractions some other way.
        std::vector<std::string> out;
        for (const Animator::Call& c : animator->History())
            out.push_back(c.parameter + "=" + std::to_string(static_cast<int>(c.value)));
        return out;
    }

    World world;
    Animator* animator = nullptr;
};

TEST_F(AnimatorParameters, HandlesAndNamesReachTheSameParameters) {
    const int walking = animator->ParameterIndex("Walking");
    const int attack = animator->ParameterIndex("Attack");
    const int stars = animator->ParameterIndex("Stars");
    EXPECT_EQ(walking, 0);
    EXPECT_EQ(animator->ParameterIndex("Stars"), 3);
    // An unknown name resolves to -1 without a failure at this point; the warning comes when such
    // a handle is used, as the next test shows.
    EXPECT_EQ(animator->ParameterIndex("Running"), -1);

    animator->SetBool(walking, true);
    EXPECT_TRUE(animator->GetBool("Walking"));
    animator->SetBool("Walking", false);
    EXPECT_FALSE(animator->GetBool(walking));
    animator->SetInteger(stars, 3);
    EXPECT_EQ(animator->GetInteger("Stars"), 3);
    animator->SetFloat("Speed", 2.5f);
    EXPECT_EQ(animator->GetFloat(animator->ParameterIndex("Speed")), 2.5f);

    // Setting a trigger that is already set leaves one flag but counts again, so these two calls
    // in one frame bring the count to 2.
    animator->SetTrigger(attack);
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));
    world.Step();
    EXPECT_FALSE(animator->IsTriggerSet("Attack")) << "the frame's presentation consumed it";
    EXPECT_EQ(animator->TriggerCount("Attack"), 2);
    animator->SetTrigger(attack);
    // A reset takes back the flag, not the count: the third call stays counted although no frame
    // ever consumed it.
    animator->ResetTrigger(attack);
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_EQ(animator->TriggerCount("Attack"), 3);
    EXPECT_EQ(world.Problems(), "");
}

TEST_F(AnimatorParameters, AParameterItDoesNotDeclareIsAWarningAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> call;
        const char* warning;
    };
    // A parameter of another kind is reported as missing, by its name. A handle outside the list
    // has no name to report, so the warning shows the number instead, as in '#-1' or '#40'.
    const Case cases[] = {
        {"an unknown name", [](Animator& a) { a.SetBool("Running", true); },
         "parameter 'Running' does not exist"},
        {"a name of another kind", [](Animator& a) { a.SetTrigger("Walking"); },
         "parameter 'Walking' does not exist"},
        {"a handle that resolved to nothing",
         [](Animator& a) { a.SetBool(a.ParameterIndex("Running"), true); }, "parameter '#-1' does not exist"},
        {"a handle of another kind", [](Animator& a) { a.SetFloat(a.ParameterIndex("Walking"), 1.0f); },
         "parameter 'Walking' does not exist"},
        {"a handle past the list", [](Animator& a) { a.SetInteger(40, 1); },
         "parameter '#40' does not exist"},
    };
    for (const Case& c : cases) {
        // The log has to be emptied per case, since several cases expect the very same warning
        // text.
        world.ClearLog();
        c.call(*animator);
        EXPECT_TRUE(world.Logged(LogLevel::Warning, c.warning)) << c.what << "\n" << world.Problems();
        // Walking is the parameter that the calls of a wrong kind aim at, so it is the one that
        // could have been changed by mistake.
        EXPECT_FALSE(animator->GetBool("Walking")) << c.what;
        EXPECT_EQ(animator->TriggerCount("Walking"), 0) << c.what;
        EXPECT_TRUE(animator->History().empty()) << c.what;
    }
}

TEST_F(AnimatorParameters, TheHistoryKeepsWhatChangedAndOnlyTheLatestCalls) {
    // A walk: "Walking" set every frame, an attack now and then, the walk ends.
    const int walking = animator->ParameterIndex("Walking");
    for (int frame = 0; frame < 30; ++frame) {
        animator->SetBool(walking, true);
        // True at frames 9, 19 and 29, hence three "Attack=1" entries. The 30 calls for Walking
        // leave a single entry, because a bool is recorded when its value changes and a trigger
        // whenever it is set.
        if (frame % 10 == 9) animator->SetTrigger("Attack");
        world.Step();
    }
    animator->SetBool("Walking", false);
    animator->SetBool("Shoot", false);  // already false: nothing to tell
    EXPECT_EQ(History(),
              (std::vector<std::string>{"Walking=1", "Attack=1", "Attack=1", "Attack=1", "Walking=0"}));

    // A long match: far more triggers than the history holds. The count stays exact, the history
    // holds the latest ones.
    const int stars = animator->ParameterIndex("Stars");
    // No frame passes between these calls, so the trigger stays set throughout and is still
    // counted each time: 3 from the walk plus 1000 gives 1003.
    for (int i = 0; i < 1000; ++i) animator->SetTrigger("Attack");
    animator->SetInteger(stars, 2);
    EXPECT_EQ(animator->TriggerCount("Attack"), 1003);
    const std::vector<std::string> history = History();
    // Stops the test on a wrong size before front and back are read. The oldest entry left is an
    // attack, so the walk's entries have been pushed out.
    ASSERT_EQ(history.size(), Animator::kHistoryLength);
    EXPECT_EQ(history.back(), "Stars=2");
    EXPECT_EQ(history.front(), "Attack=1");
}

TEST_F(AnimatorParameters, AWalkingEnemysCallsAllocateNothing) {
    const int walking = animator->ParameterIndex("Walking");
    const int attack = animator->ParameterIndex("Attack");
    // Walking changes here, outside the measurement, so that its calls inside the loop are pure
    // repeats.
    animator->SetBool(walking, true);
    EXPECT_EQ(AllocationsOf([&] {
                  for (int frame = 0; frame < 500; ++frame) {
                      animator->SetBool(walking, true);
                      animator->SetBool("Walking", true);
                      // Shoot starts false and flips in every frame, so the loop does write to the
                      // history: 500 changes plus the triggers, all without allocating.
                      animator->SetBool("Shoot", frame % 2 == 0);
                      // True at frames 0, 50 and so on up to 450, which makes the ten triggers
                      // counted below.
                      if (frame % 50 == 0) animator->SetTrigger(attack);
                      // Called directly so that the measurement covers the animator alone; a world
                      // step would add whatever else allocates in a frame.
                      animator->LateUpdate();
                  }
              }),
              0);
    EXPECT_EQ(animator->TriggerCount("Attack"), 10);
}

}  // namespace
}  // namespace engine::testing
