#pragma once

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "frontend/CameraControls.h"
#include "frontend/CameraShakeData.h"

namespace frontend::testing {

/// 1920 x 1080 pixels and an orthographic size of 5: one world unit is 108 pixels, the view is about
/// 17.8 x 10 units, and the default map (-15, -10)..(15, 10) lets its centre go to x -6.111..6.111 and
/// y -5..5.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr float kPixelsPerUnit = 108.0f;

/// A main camera with its controls, in a world of its own, started.
struct CameraRig {
    explicit CameraRig(std::uint64_t seed = 7, engine::Vector3 at = {0.0f, 0.0f, -10.0f}) : world(seed) {
        engine::Input::SetScreenSize(kScreenWidth, kScreenHeight);
        object = &world.Create("Main Camera");
        object->GetTransform().SetPosition(at);
        camera = &object->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        controls = &object->AddComponent<CameraControls>();
    }

    /// The camera's world position.
    [[nodiscard]] engine::Vector3 Position() const { return object->GetTransform().Position(); }
    /// The camera's roll in degrees.
    [[nodiscard]] float Roll() const { return object->GetTransform().ZAngle(); }

    /// Starts a shake on the controls, as the game's callers do.
    void Shake(std::shared_ptr<CameraShakeData> shake) {
        engine::StartRoutine(*controls, controls->ShakeRoutine(std::move(shake)));
    }

    /// A finger at `pixels` in `phase` for the next frame.
    static void Finger(engine::Vector2 pixels, engine::TouchPhase phase, int fingerId = 3) {
        engine::Input::SetTouches({engine::Touch{fingerId, pixels, {}, phase}});
    }

    engine::testing::World world;
    engine::Object* object = nullptr;
    engine::Camera* camera = nullptr;
    CameraControls* controls = nullptr;
};

/// A shake asset of the given values (the defaults of a new asset otherwise).
inline std::shared_ptr<CameraShakeData> MakeShake(float duration = 0.3f, float position = 0.2f,
                                                  float rotation = 2.0f, float zoom = 0.1f) {
    auto shake = std::make_shared<CameraShakeData>();
    shake->SetName("shake");
    shake->m_fDuration = duration;
    shake->m_fPositionMagnitude = position;
    shake->m_fRotationMagnitude = rotation;
    shake->m_fZoomMagnitude = zoom;
    return shake;
}

}  // namespace frontend::testing
