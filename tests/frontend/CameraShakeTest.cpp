// Camera shakes: their envelope, their end at rest, pauses, overlaps, panning during them and the event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "VeskEngine/Events/Events.h"
#include "VeskEngine/Events/Utility.h"
#include "battle/match/MenuManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frontend/GameSettingsManager.h"
#include "frontend/OnPlaySoundEvent.h"
#include "frontend/ShakeCameraEvent.h"
#include "tests/frontend/CameraRig.h"

namespace frontend::testing {
namespace {

using engine::LogLevel;
using engine::TouchPhase;
using engine::Vector3;

// Shake tests step by this fixed frame, so a span of seconds always means the same number of
// frames.
constexpr double kFrame = 1.0 / 60.0;
const Vector3 kRest{0.0f, 0.0f, -10.0f};

// What the player sees of the camera in one frame.
struct Pose {
    double time = 0.0;  // game seconds since the shake began
    Vector3 offset;     // from the rest position
    float roll = 0.0f;
    float size = 0.0f;
};

// The strength of the default curve at a time of the default 0.3 s shake.
float Strength(double seconds) {
    const float t = std::clamp(static_cast<float>(seconds / 0.3), 0.0f, 1.0f);
    return 1.0f - (3.0f * t * t - 2.0f * t * t * t);
}

// Frames of the rig for `seconds`, with the pose seen after each one.
std::vector<Pose> Watch(CameraRig& rig, double seconds, const Vector3& rest = kRest) {
    // The start time is taken before the first step, so the first pose already carries one frame's
    // time. That time is game time: at half speed it grows half as fast as the seconds asked for.
    std::vector<Pose> poses;
    const double begin = engine::Time::GameTime();
    // Adding 0.5 rounds to the nearest frame count. 0.4 s are 24 frames even if the division comes
    // out a hair below 24.
    const auto frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        rig.world.Step(kFrame);
        poses.push_back({engine::Time::GameTime() - begin, rig.Position() - rest, rig.Roll(),
                         rig.camera->orthographicSize});
    }
    return poses;
}

// The comparisons are exact on purpose. A shake has to put back the values it found, and one that
// merely fades towards them would leave a small error that adds up from shake to shake.
void ExpectAtRest(const CameraRig& rig, const Vector3& rest = kRest) {
    EXPECT_EQ(rig.Position(), rest) << "exactly at its base position";
    EXPECT_EQ(rig.object->GetTransform().Rotation(), engine::Quaternion::Identity()) << "no roll";
    EXPECT_EQ(rig.camera->orthographicSize, 5.0f) << "the size it had";
    EXPECT_EQ(rig.controls->shakeOffset, (Vector3{}));
}

class CameraShake : public ::testing::Test {
protected:
    // The default shake is MakeShake's: 0.3 s, 0.2 units, 2 degrees, 0.1 of size. The bounds in
    // the tests below are these numbers. The step lets the controls start before a test shakes
    // them.
    void SetUp() override {
        auto& settings = rig.world.Create("Settings").AddComponent<GameSettingsManager>();
        settings.m_cameraShakeDefault = MakeShake();
        rig.world.Step();
    }

    // The level's menu, which tells whether the game is paused.
    battle::MenuManager& Menu() {
        // The manager is created on demand, so tests that do not call this also show that shaking
        // works in a scene without one.
        auto& menu = rig.world.Create("Menu").AddComponent<battle::MenuManager>();
        menu.m_bPauseGameAtStart = true;  // the level runs at once
        rig.world.Step();
        return menu;
    }

    CameraRig rig;
};

TEST_F(CameraShake, TheDefaultShakeFallsAlongItsCurveAndEndsExactlyAtRest) {
    rig.controls->DefaultShake();
    // 24 frames: 18 for the shake and 6 after it, in which the strength is 0 and the bounds shrink
    // to the bare tolerance.
    const std::vector<Pose> poses = Watch(rig, 0.4);
    float largest = 0.0f;
    for (const Pose& p : poses) {
        SCOPED_TRACE("at " + std::to_string(p.time) + " s");
        // What a frame shows was drawn one frame earlier, at a strength at least as high as now.
        const float strength = Strength(p.time - kFrame);
        // The strength scales the magnitude, and the random part stays within it. Halfway, at
        // strength 0.5, an offset of at most 0.1 units, a roll of 1 degree and a size change of
        // 0.05 are allowed.
        EXPECT_LE(std::abs(p.offset.x), 0.2f * strength + 1e-5f);
        EXPECT_LE(std::abs(p.offset.y), 0.2f * strength + 1e-5f);
        EXPECT_EQ(p.offset.z, 0.0f);
        EXPECT_LE(std::abs(p.roll), 2.0f * strength + 1e-4f);
        EXPECT_LE(std::abs(p.size - 5.0f), 0.1f * strength + 1e-5f);
        largest = std::max(largest, std::max(std::abs(p.offset.x), std::abs(p.offset.y)));
    }
    // The checks above are upper bounds, which a camera that never moves would pass too. This one
    // demands a visible shake.
    EXPECT_GT(largest, 0.05f) << "the shake shows";
    ExpectAtRest(rig);
    EXPECT_EQ(rig.world.Problems(), "");
}

TEST(CameraShakeReplay, TheSameSeedShakesTheSameWay) {
    // Each call builds and drops its own rig, so the seed is the one thing that differs between
    // runs.
    auto path = [](std::uint64_t seed) {
        CameraRig other(seed);
        other.world.Step();
        other.Shake(MakeShake());
        std::vector<float> xs;
        for (const Pose& p : Watch(other, 0.2)) xs.push_back(p.offset.x);
        return xs;
    };
    EXPECT_EQ(path(11), path(11));
    // Without this, a shake that ignored the random source would pass the line above.
    EXPECT_NE(path(11), path(12));
}

TEST_F(CameraShake, APausedGameIsNotShaken) {
    battle::MenuManager& menu = Menu();
    menu.PauseGame();
    rig.world.Step();
    // Large magnitudes, so that even one unpaused step of the shake would stand out.
    rig.Shake(MakeShake(0.3f, 1.0f, 10.0f, 1.0f));
    for (const Pose& p : Watch(rig, 0.5)) {
        EXPECT_EQ(p.offset, (Vector3{}));
        EXPECT_EQ(p.roll, 0.0f);
        EXPECT_EQ(p.size, 5.0f);
    }
}

// A shake that meets a pause does not resume. It keeps the pose it was caught in until its time is
// up and then eases back to rest.
TEST_F(CameraShake, APauseHoldsThePoseWhichEasesBackOnceTheShakesTimeIsUp) {
    battle::MenuManager& menu = Menu();
    rig.Shake(MakeShake(0.5f, 0.2f, 2.0f, 0.1f));
    (void)Watch(rig, 0.1);
    menu.PauseGame();
    // One paused frame runs before the pose is read, because a frame shows what the one before it
    // set up.
    rig.world.Step();
    const Pose held{0.0, rig.Position() - kRest, rig.Roll(), rig.camera->orthographicSize};
    // With a roll close to 0 the sign and size checks further down would hold whatever the camera
    // did, so the test stops here instead.
    ASSERT_GT(std::abs(held.roll), 0.05f) << "a roll to watch";

    // The pause lasts twice as long as the whole shake, which shows that it neither uses up the
    // shake nor lets it end.
    for (const Pose& p : Watch(rig, 1.0)) {
        EXPECT_EQ(p.offset, held.offset) << "the pose holds while paused";
        EXPECT_EQ(p.roll, held.roll);
        EXPECT_EQ(p.size, held.size);
    }
    menu.LeavePause();
    // The shake had about 0.4 s left: the pose holds for them, then eases back within 0.2 s.
    const std::vector<Pose> after = Watch(rig, 0.7);
    // 0.4 s of holding and 0.2 s of easing make 0.6 s, so the 0.7 s watched include the end. The
    // hold is checked up to 0.35 s to stay clear of the frame where easing begins.
    float previous = held.roll;
    for (const Pose& p : after) {
        SCOPED_TRACE("at " + std::to_string(p.time) + " s after resuming");
        if (p.time < 0.35) {
            EXPECT_EQ(p.roll, held.roll) << "not back to shaking";
        }
        // Towards 0 from the held side only, never through larger angles.
        EXPECT_LE(std::abs(p.roll), std::abs(previous) + 1e-5f);
        // A product of at least 0 means both rolls have the same sign, so the easing may reach 0
        // but not swing past it.
        EXPECT_GE(p.roll * held.roll, 0.0f);
        EXPECT_LE(std::abs(p.size - 5.0f), std::abs(held.size - 5.0f) + 1e-6f);
        previous = p.roll;
    }
    ExpectAtRest(rig);
}

// The first check runs before any frame and the second after one. Despite the large magnitudes, no
// pose may show at either point.
TEST_F(CameraShake, AShakeOfNoDurationEndsInItsFirstStep) {
    rig.camera->orthographicSize = 5.0f;
    rig.Shake(MakeShake(0.0f, 1.0f, 10.0f, 1.0f));
    ExpectAtRest(rig);
    rig.world.Step();
    ExpectAtRest(rig);
}

// The first shake runs from 0 to 0.3 s, the second from 0.1 to 0.4 s and the third from 0.35 to
// 0.65 s, so there is no moment at rest between them. If each took the size it found as the one to
// restore, the camera would be left at a shaken size.
TEST_F(CameraShake, OverlappingShakesEndAtTheSizeFromBeforeTheFirst) {
    rig.Shake(MakeShake(0.3f, 0.2f, 2.0f, 0.5f));
    (void)Watch(rig, 0.1);
    ASSERT_NE(rig.camera->orthographicSize, 5.0f) << "the second shake begins at a shaken size";
    rig.Shake(MakeShake(0.3f, 0.2f, 2.0f, 0.5f));
    (void)Watch(rig, 0.25);
    rig.Shake(MakeShake(0.3f, 0.2f, 2.0f, 0.5f));  // and a third, begun after the first ended
    (void)Watch(rig, 0.5);
    ExpectAtRest(rig);
}

// 0.5 s at half speed are 0.25 s of a 0.3 s shake, so it is still going. 0.2 s more bring it to
// 0.35 s, past its end.
TEST_F(CameraShake, RunsOnGameTime) {
    engine::Time::SetTimeScale(0.5f);
    rig.world.Step();
    rig.controls->DefaultShake();
    (void)Watch(rig, 0.5);
    EXPECT_NE(rig.Position(), kRest) << "at half speed, 0.5 s are 0.25 s of the shake";
    (void)Watch(rig, 0.2);
    ExpectAtRest(rig);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraShake, BlockedMovementShowsTheRollAndZoomButNotTheOffset) {
    rig.controls->blockCameraMovement = true;
    rig.Shake(MakeShake(0.3f, 1.0f, 5.0f, 0.5f));
    bool rolled = false;
    bool zoomed = false;
    for (const Pose& p : Watch(rig, 0.2)) {
        EXPECT_EQ(p.offset, (Vector3{}));
        // The flags gather over all frames, since a single frame may happen to draw a value near
        // 0.
        rolled = rolled || p.roll != 0.0f;
        zoomed = zoomed || p.size != 5.0f;
    }
    EXPECT_TRUE(rolled);
    EXPECT_TRUE(zoomed);
    (void)Watch(rig, 0.2);
    ExpectAtRest(rig);
}

// The same drag with and without a shake: where the camera rests afterwards must not differ.
TEST(CameraShakeAndPan, AMouseDragDuringAShakeRestsWhereTheDragAloneWould) {
    // The press frame and 20 drag frames take 0.35 s, and 1.2 s follow, so the 1 s shake is over
    // when the position is read. Both runs take the same frames and the same pointer path.
    auto drag = [](bool shaking) {
        CameraRig other;
        other.world.Step();
        if (shaking) other.Shake(MakeShake(1.0f, 0.5f, 2.0f, 0.1f));
        other.world.PointerDown({1000, 500});
        other.world.Step(kFrame);
        for (int i = 1; i <= 20; ++i) {
            other.world.PointerMove(
                {1000.0f - 10.0f * static_cast<float>(i), 500.0f + 4.0f * static_cast<float>(i)});
            other.world.Step(kFrame);
        }
        // The release is at the last drag position (1000 - 200, 500 + 80), so it adds no movement
        // of its own.
        other.world.PointerUp({800, 580});
        (void)Watch(other, 1.2);
        return other.Position();
    };
    const Vector3 alone = drag(false);
    EXPECT_GT(alone.x, 0.5f) << "the drag moved the camera";
    // Exact equality holds because panning changes the base position and the shake adds its offset
    // on top. Panning from the shaken position instead would leave part of an offset behind.
    EXPECT_EQ(drag(true), alone);
}

TEST_F(CameraShake, AFingerThatGrabsTheMapDuringAShakeMovesTheRestByItsOwnWayOnly) {
    rig.controls->m_bForceMobileMovement = true;
    // No roll and no zoom, so the shaken view is merely shifted and 108 pixels remain one unit.
    rig.Shake(MakeShake(0.5f, 0.5f, 0.0f, 0.0f));
    (void)Watch(rig, 0.05);
    ASSERT_NE(rig.Position(), kRest) << "the finger lands on a shaken view";
    CameraRig::Finger({960, 540}, TouchPhase::Began);
    rig.world.Step(kFrame);
    for (int i = 1; i <= 4; ++i) {
        // Four moves of half a unit each, 2 units in all. The grab happened in a shifted view, and
        // that shift must not enter the resting place.
        CameraRig::Finger({960 + 0.5f * kPixelsPerUnit * static_cast<float>(i), 540}, TouchPhase::Moved);
        rig.world.Step(kFrame);
    }
    // The finger stays down but still while the shake runs out, so the remaining frames change
    // nothing but the offset.
    CameraRig::Finger({960 + 2 * kPixelsPerUnit, 540}, TouchPhase::Stationary);
    (void)Watch(rig, 0.6);
    const Vector3 at = rig.Position();
    EXPECT_NEAR(at.x, -2.0f, 1e-4f) << "2 units to the right rest the camera 2 units to the left";
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_EQ(rig.controls->shakeOffset, (Vector3{}));
}

TEST_F(CameraShake, InTouchModeAShakePlaysWithoutAFingerAndEndsAtRest) {
    rig.controls->m_bForceMobileMovement = true;
    rig.controls->DefaultShake();
    bool moved = false;
    for (const Pose& p : Watch(rig, 0.2)) moved = moved || !(p.offset == Vector3{});
    EXPECT_TRUE(moved);
    (void)Watch(rig, 0.2);
    ExpectAtRest(rig);
}

// A designer's event list on a scene object.
class ShakeEventHolder final : public engine::Component {
public:
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> events;
};

TEST_F(CameraShake, TheEventShakesWithItsOwnShakeOrTheDefaultOne) {
    auto& holder = rig.world.Create("Gate").AddComponent<ShakeEventHolder>();
    auto strong = std::make_unique<ShakeCameraEvent>();
    // The default shake cannot exceed 0.2 units, so an offset above 0.2 can come only from this
    // event's own data.
    strong->m_dataShake = MakeShake(0.3f, 3.0f, 0.0f, 0.0f);
    holder.events.push_back(std::move(strong));
    VeskEngine::Events::Utility::Emit(&holder.GetTransform(), &holder.events);
    float largest = 0.0f;
    for (const Pose& p : Watch(rig, 0.4)) largest = std::max(largest, std::abs(p.offset.x));
    EXPECT_GT(largest, 0.2f) << "its own shake, stronger than the default";
    ExpectAtRest(rig);

    // An event without data falls back to the default of the settings. The largest offset is reset
    // so that the strong shake does not count here.
    holder.events.clear();
    holder.events.push_back(std::make_unique<ShakeCameraEvent>());
    VeskEngine::Events::Utility::Emit(&holder.GetTransform(), &holder.events);
    largest = 0.0f;
    for (const Pose& p : Watch(rig, 0.4)) largest = std::max(largest, std::abs(p.offset.x));
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.2f) << "the default shake of the settings";
    EXPECT_EQ(rig.world.Problems(), "");
}

// This does not use the fixture, whose SetUp would supply the settings. The pieces are added one
// at a time, and each call gets as far as the next missing one and logs it.
TEST(CameraShakeMisconfigured, EachMissingPieceIsNamedAndNothingShakes) {
    CameraRig rig;
    rig.world.Step();
    rig.controls->DefaultShake();
    EXPECT_TRUE(rig.world.Logged(LogLevel::Error, "CameraControls/DefaultShake: no GameSettingsManager"));
    auto& settings = rig.world.Create("Settings").AddComponent<GameSettingsManager>();
    rig.controls->DefaultShake();
    EXPECT_TRUE(rig.world.Logged(LogLevel::Error, "the GameSettingsManager has no m_cameraShakeDefault"));
    rig.controls->CustomShake(nullptr);
    EXPECT_TRUE(rig.world.Logged(LogLevel::Error, "CameraControls/ShakeRoutine: no CameraShakeData"));
    (void)settings;
    rig.world.Step();
    ExpectAtRest(rig);

    // Without camera controls the event is a warning and the list goes on to its next event.
    engine::Destroy(*rig.object);
    rig.world.Step();
    // With the log emptied, the warnings below can come only from this emit.
    rig.world.ClearLog();
    auto& holder = rig.world.Create("Gate").AddComponent<ShakeEventHolder>();
    holder.events.push_back(std::make_unique<ShakeCameraEvent>());
    // This event has nothing to play through and says so, which makes its warning the proof that
    // the list went on after the first event failed.
    holder.events.push_back(std::make_unique<OnPlaySoundEvent>());
    VeskEngine::Events::Utility::Emit(&holder.GetTransform(), &holder.events);
    EXPECT_TRUE(rig.world.Logged(LogLevel::Warning, "ShakeCameraEvent: no CameraControls"));
    EXPECT_TRUE(rig.world.Logged(LogLevel::Warning, "OnPlaySoundEvent: no AudioManager"))
        << "the next event ran";
}

}  // namespace
}  // namespace frontend::testing
