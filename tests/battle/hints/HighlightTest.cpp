/*
 * Checks how a hint marker pulses: it appears, swells from its remembered scale, shrinks back and
 * hides, all in real time, while StopHighlight waits in game time. A Marker puts one
 * HighlightComponent into a world; the tests step that world and read visibility and scale back.
 * The last test goes through HighlightManager on a PoolField and compares the names of the markers
 * shown. Pulses run in the shared TweenSystem, whose running count tells whether a restarted or
 * destroyed marker left one behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "tests/battle/pool/PoolTestKit.h"

namespace pooltest {
namespace {

using engine::Vector3;

constexpr Vector3 kRemembered{2.0f, 2.0f, 1.0f};
// The back-out curve halfway (1.0876975) and at its end, times the fifth the marker grows.
constexpr float kHalfway = 1.0f + 0.2f * 1.0876975f;

/// One marker on its own, at the remembered scale, awake and hidden.
struct Marker {
    // The scale is set before Adopt hands the object to the engine, so the marker wakes at
    // kRemembered. Moving the unique_ptr leaves the object where it is, which keeps the raw marker
    // pointer good after the handover.
    explicit Marker(engine::testing::World& world) {
        auto object = Object::Make("Marker");
        object->GetTransform().SetLocalScale(kRemembered);
        marker = &object->AddComponent<HighlightComponent>();
        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(object));
        world.GetEngine().Adopt(std::move(roots));
    }
    [[nodiscard]] bool Shown() const { return marker->GetObject().ActiveSelf(); }
    [[nodiscard]] float Scale() const { return marker->GetTransform().LocalScale().x; }
    HighlightComponent* marker = nullptr;
};

TEST(HighlightPulse, AMarkerShowsGrowsByAFifthWithAnOvershootAndComesBackHiddenInOneSecondOfRealTime) {
    // A scale of 0 would freeze a pulse counted in game time and 2 would halve it, so equal
    // moments at all three scales show that it counts real time.
    for (const float timeScale : {1.0f, 0.0f, 2.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(timeScale));
        engine::testing::World world;
        Marker m(world);
        engine::Time::SetTimeScale(timeScale);
        world.Step(kFrame);
        EXPECT_FALSE(m.Shown()) << "a marker hides when it wakes";

        m.marker->DoHighlight();
        EXPECT_TRUE(m.Shown());
        EXPECT_EQ(m.marker->GetTransform().LocalScale(), kRemembered);
        struct Moment {
            float scale;  // times the remembered scale
            bool shown;
        };
        // Out in half a second and back in the next half; the way back replays the way out.
        const Moment moments[] = {{kHalfway, true}, {1.2f, true}, {kHalfway, true}, {1.0f, false}};
        // Four steps cover the one second, so a frame is a quarter second. After the first the
        // marker stands at 2 x 1.2175395 = 2.435079, above the 2.4 it has at half a second: that
        // is the overshoot.
        for (const Moment& moment : moments) {
            world.Step(kFrame);
            EXPECT_FLOAT_EQ(m.Scale(), 2.0f * moment.scale);
            EXPECT_EQ(m.Shown(), moment.shown);
        }
        EXPECT_EQ(m.marker->GetTransform().LocalScale(), kRemembered) << "it ends where it began";
        EXPECT_FALSE(m.marker->IsPulsing());
    }
}

TEST(HighlightPulse, APulseAskedForDuringAPulseStartsOverInsteadOfBeingCutShortByTheFirstsEnd) {
    engine::testing::World world;
    Marker m(world);
    m.marker->DoHighlight();
    world.RunFor(0.5, kFrame);
    ASSERT_FLOAT_EQ(m.Scale(), 2.0f * 1.2f);
    m.marker->DoHighlight();
    m.marker->DoHighlight();  // several arrivals in one frame
    EXPECT_EQ(m.marker->GetTransform().LocalScale(), kRemembered) << "back to the remembered scale at once";
    EXPECT_EQ(engine::TweenSystem::Get().RunningCount(), 1u);
    // One second has now passed since the first call, the moment its pulse would have ended; the
    // second pulse is at its widest, 2 x 1.2 = 2.4.
    world.RunFor(0.5, kFrame);
    EXPECT_TRUE(m.Shown()) << "the first pulse's end does not hide the second";
    EXPECT_FLOAT_EQ(m.Scale(), 2.0f * 1.2f);
    world.RunFor(0.5, kFrame);
    EXPECT_FALSE(m.Shown());
    EXPECT_EQ(m.marker->GetTransform().LocalScale(), kRemembered);
}

TEST(HighlightPulse, AMarkerDestroyedMidPulseEndsItQuietly) {
    engine::testing::World world;
    Marker m(world);
    m.marker->DoHighlight();
    world.Step(kFrame);
    world.GetEngine().Destroy(m.marker->GetObject());
    // Two seconds outlast the one-second pulse, leaving time for a leftover tween to show. The
    // marker pointer is not read again, since its object is gone.
    world.RunFor(2.0, kFrame);
    EXPECT_EQ(engine::TweenSystem::Get().RunningCount(), 0u);
    EXPECT_EQ(world.Problems(), "");
}

TEST(HighlightPulse, StoppingAHighlightHidesTheMarkerAfterItsSecondsOfGameTime) {
    engine::testing::World world;
    Marker m(world);
    // Switched on directly, so no pulse runs that could hide the marker before the wait does.
    m.marker->GetObject().SetActive(true);
    m.marker->StopHighlight();
    world.RunFor(1.75, kFrame);
    EXPECT_TRUE(m.Shown());
    engine::Time::SetTimeScale(0.0f);
    world.RunFor(5.0, kFrame);
    EXPECT_TRUE(m.Shown()) << "paused, the wait stands still";
    engine::Time::SetTimeScale(1.0f);
    // The 1.75 s before the pause and this quarter second make two seconds of game time; the five
    // seconds at scale 0 add nothing.
    world.Step(kFrame);
    EXPECT_FALSE(m.Shown());

    m.marker->StopHighlight();  // a hidden marker: nothing to do, nothing said
    world.RunFor(3.0, kFrame);
    EXPECT_FALSE(m.Shown());
    EXPECT_EQ(world.Problems(), "");
}

TEST(HighlightManagerHints, EachHintPulsesItsMarkers) {
    struct Case {
        const char* what;
        void (battle::HighlightManager::*hint)();
        int fieldMarkers;
        const char* shown;
    };
    // The rows with 0 check that a buy hint on a field without markers shows nothing and logs
    // nothing.
    const Case cases[] = {
        {"the pool", &battle::HighlightManager::DoHighlightPool, 2, "pool"},
        {"the empty-field tips", &battle::HighlightManager::DoHighlightEmptyFieldTipps, 2, "buy time"},
        {"the time bar and buy", &battle::HighlightManager::HighlightTimeBarAndBuyVariable, 2, "buy time"},
        {"buy", &battle::HighlightManager::HighlightBuyVariable, 2, "buy"},
        {"buy without markers", &battle::HighlightManager::HighlightBuyVariable, 0, ""},
        {"the time bar and buy without markers", &battle::HighlightManager::HighlightTimeBarAndBuyVariable, 0,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PoolField field({.fieldMarkers = c.fieldMarkers});
        (field.hints->*c.hint)();
        EXPECT_EQ(field.MarkersShown(), c.shown);
        field.world.RunFor(1.0, kFrame);
        EXPECT_EQ(field.MarkersShown(), "");
        EXPECT_EQ(field.world.Problems(), "");
    }
}

}  // namespace
}  // namespace pooltest
