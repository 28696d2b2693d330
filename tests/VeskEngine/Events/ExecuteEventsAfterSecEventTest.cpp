// Delayed runs: the list runs a while after the call, on the emitter object's routines, in game or real
// time, and never once its host object is gone or inactive.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VeskEngine/Events/ExecuteEventsAfterSecEvent.h"
#include "VeskEngine/Events/Utility.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"

namespace {

using engine::Object;
using VeskEngine::Events::EventList;
using VeskEngine::Events::IEvent;

// An entry that notes the game and real time of every run.
class Clocked final : public IEvent {
public:
    // With real set, the stamp comes from the real clock, so it can be compared with a wait
    // counted in real time. The vector is borrowed, not owned: it must outlive the entry, and
    // several entries may write into the same one.
    explicit Clocked(std::vector<double>* runs, bool real = false) : m_runs(runs), m_real(real) {}
    void Execute(engine::Transform* /*emitter*/) override {
        m_runs->push_back(m_real ? engine::Time::RealTime() : engine::Time::GameTime());
    }

private:
    std::vector<double>* m_runs;
    bool m_real;
};

// A host for the routine: any component after the transform.
Object& Emitter(engine::testing::World& world) {
    Object& object = world.Create("Torch");
    // The Image is there only to carry the wait. An object with nothing but its transform gets an
    // error instead, as the test with the object Bare shows.
    object.AddComponent<engine::Image>();
    return object;
}

// Leaves m_fSecToExecute at its default, so a test that does not set it waits 3 s. The single
// entry is stamped on the clock that realTime picks for the wait. The caller owns the event and
// has to keep it alive until the wait ends, or the run is dropped.
std::unique_ptr<ExecuteEventsAfterSecEvent> Delayed(std::vector<double>* runs, bool realTime = false) {
    auto event = std::make_unique<ExecuteEventsAfterSecEvent>();
    event->m_bUseRealTime = realTime;
    event->_events.push_back(std::make_unique<Clocked>(runs, realTime));
    return event;
}

// A wait can only end on a frame, so a run may be up to one frame late. The time checks therefore
// allow kFrame plus a millisecond for rounding.
constexpr double kFrame = 0.05;

TEST(ExecuteEventsAfterSecEvent, RunsItsListThreeSecondsOfGameTimeAfterEachCall) {
    engine::testing::World world;
    std::vector<double> runs;
    auto event = Delayed(&runs);
    EXPECT_FLOAT_EQ(event->m_fSecToExecute, 3.0f);
    Object& emitter = Emitter(world);
    // Three calls half a second apart: three runs, each 3 s after its own call.
    for (int i = 0; i < 3; ++i) {
        // Each call starts a wait of its own and does not restart an earlier one: calls at 0, 0.5
        // and 1.0 s fall due at 3.0, 3.5 and 4.0 s.
        event->Execute(&emitter.GetTransform());
        world.RunFor(0.5, kFrame);
    }
    // The loop has used 1.5 s, so this brings the clock to 2.9 s, just short of the first due
    // time.
    world.RunFor(1.4, kFrame);
    EXPECT_TRUE(runs.empty()) << "2.9 s after the first call";
    // Brings the clock to 4.1 s, past the third due time of 4.0 s.
    world.RunFor(1.2, kFrame);
    ASSERT_EQ(runs.size(), 3u);
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_NEAR(runs[i], 3.0 + 0.5 * static_cast<double>(i), kFrame + 1e-3);
}

TEST(ExecuteEventsAfterSecEvent, GameTimeWaitsStandStillInAPauseRealTimeWaitsDoNot) {
    engine::testing::World world;
    std::vector<double> gameRuns;
    std::vector<double> realRuns;
    auto inGameTime = Delayed(&gameRuns);
    auto inRealTime = Delayed(&realRuns, true);
    Object& emitter = Emitter(world);
    // The pause has to be in force before the two calls, so that the game-time wait gets no
    // progress at all. The later count at scale 2 relies on it still having its full 3 s left.
    engine::Time::SetTimeScale(0.0f);
    world.Step(kFrame);
    inGameTime->Execute(&emitter.GetTransform());
    inRealTime->Execute(&emitter.GetTransform());
    world.RunFor(10.0, kFrame);
    EXPECT_TRUE(gameRuns.empty()) << "paused: the game-time wait stands still";
    ASSERT_EQ(realRuns.size(), 1u) << "the real-time wait runs during the pause";
    // The frame stepped before the calls puts their start at 0.05 s of real time, so the run is
    // due at about 3.05 s.
    EXPECT_NEAR(realRuns[0], 3.0 + kFrame, kFrame + 1e-3);

    // At time scale 2 the game-time wait takes half the real time.
    engine::Time::SetTimeScale(2.0f);
    // 1.45 s at scale 2 is 2.9 s of game time, still short of 3. The next 0.1 s adds 0.2 and takes
    // it to 3.1.
    world.RunFor(1.45, kFrame);
    EXPECT_TRUE(gameRuns.empty());
    world.RunFor(0.1, kFrame);
    EXPECT_EQ(gameRuns.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
}

TEST(ExecuteEventsAfterSecEvent, NeverRunsOnceTheHostObjectIsDeactivatedOrDestroyed) {
    for (const bool destroy : {false, true}) {
        engine::testing::World world;
        std::vector<double> runs;
        auto event = Delayed(&runs);
        Object& emitter = Emitter(world);
        event->Execute(&emitter.GetTransform());
        // One second into the three-second wait, so the host goes away while the run is still
        // pending.
        world.RunFor(1.0, kFrame);
        if (destroy)
            engine::Destroy(emitter);
        else
            emitter.SetActive(false);
        world.RunFor(1.0, kFrame);
        if (!destroy) emitter.SetActive(true);  // reactivating does not bring the wait back
        // Takes the clock to 7 s, far past the due time of 3 s, so an empty list means the run was
        // cancelled and not merely late.
        world.RunFor(5.0, kFrame);
        EXPECT_TRUE(runs.empty()) << (destroy ? "destroyed" : "deactivated");
    }
}

TEST(ExecuteEventsAfterSecEvent, RunsTheListAsItIsWhenTheWaitEndsAndDropsARunWhoseEventIsGone) {
    engine::testing::World world;
    std::vector<double> runs;
    Object& emitter = Emitter(world);
    auto event = Delayed(&runs);
    event->m_fSecToExecute = 1.0f;
    event->Execute(&emitter.GetTransform());
    // Changed during the wait: the second entry runs too.
    event->_events.push_back(std::make_unique<Clocked>(&runs));
    // One call gives two runs here, because the wait reads the event's own list when it ends
    // instead of a copy taken at the call.
    world.RunFor(1.5, kFrame);
    EXPECT_EQ(runs.size(), 2u);

    // The list that held the event went (its owner's object destroyed) while the host waits on.
    runs.clear();
    event->Execute(&emitter.GetTransform());
    // Destroys the event and both its entries while the emitter lives on. The pending wait must
    // notice this and not touch the freed list; it drops the run without reporting a problem.
    event.reset();
    world.RunFor(2.0, kFrame);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(world.Problems(), "");
}

TEST(ExecuteEventsAfterSecEvent, WithoutAnythingToWaitOnSaysSoAndNothingRuns) {
    engine::testing::World world;
    std::vector<double> runs;
    auto event = Delayed(&runs);
    Object& bare = world.Create("Bare");
    event->Execute(&bare.GetTransform());
    // With a null emitter there is no object to name, so this case has its own message.
    event->Execute(nullptr);
    // Longer than the default wait of 3 s, so a run that had been started after all would show up.
    world.RunFor(4.0, kFrame);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(
        world.Logged(engine::LogLevel::Error,
                     "ExecuteEventsAfterSecEvent: Bare has no component besides its transform to wait on, "
                     "so the delayed events never run"));
    EXPECT_TRUE(
        world.Logged(engine::LogLevel::Error,
                     "ExecuteEventsAfterSecEvent: no emitter to wait on, so the delayed events never run"));
}

TEST(ExecuteEventsAfterSecEvent, AFailureInTheDelayedListEndsThatRunOnly) {
    class Failing final : public IEvent {
    public:
        void Execute(engine::Transform* /*emitter*/) override { throw std::runtime_error("a broken entry"); }
    };
    engine::testing::World world;
    std::vector<double> runs;
    Object& emitter = Emitter(world);
    auto event = std::make_unique<ExecuteEventsAfterSecEvent>();
    event->m_fSecToExecute = 1.0f;
    // The failing entry stands first, so the Clocked entry behind it in the same list is not
    // reached. The single run counted below comes from the other event.
    event->_events.push_back(std::make_unique<Failing>());
    event->_events.push_back(std::make_unique<Clocked>(&runs));
    auto other = Delayed(&runs);
    other->m_fSecToExecute = 1.0f;
    event->Execute(&emitter.GetTransform());
    other->Execute(&emitter.GetTransform());
    world.RunFor(1.5, kFrame);
    EXPECT_EQ(runs.size(), 1u) << "the other delayed run went on";
    // The text of the exception ends up in the log as an error instead of leaving the frame loop.
    EXPECT_TRUE(world.Logged(engine::LogLevel::Error, "a broken entry"));
}

}  // namespace
