/*
 * Converts input axes into a bounded camera position and a bounded orthographic size, once per
 * frame. Start finds the camera that Update zooms, while the movement goes to this component's own
 * object. Both steps scale by the frame's delta time, and both are skipped when the menu check
 * returns early.
 */
#include "frontend/GameCameraController.h"

#include "battle/match/MenuManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace frontend {
namespace {

// Below the minimum gives the minimum; otherwise above the maximum gives the maximum (so limits set the
// wrong way round settle on the minimum).
float Clamp(float value, float min, float max) noexcept {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

GW_REGISTER_COMPONENT(GameCameraController);

void GameCameraController::Start() {
    mainCamera = engine::Camera::Main();
    if (!mainCamera)
        engine::Log::Error(
            "GameCameraController: no main camera (an active object tagged MainCamera with a "
            "Camera), so scrolling does not zoom",
            this);
}

void GameCameraController::Update() {
    const battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    if (menu == nullptr || menu->IsPaused()) return;

    const float step = engine::Time::DeltaTime();
    const float h = engine::Input::GetAxis("Horizontal");
    const float v = engine::Input::GetAxis("Vertical");
    engine::Transform& own = GetTransform();
    const engine::Vector3 at = own.Position();
    // Limits apply to the resulting position, so at x 9.95 with full deflection, speed 5 and a
    // step of 0.02, 10.05 becomes 10. z passes through unchanged.
    own.SetPosition({Clamp(at.x + h * moveSpeed * step, minX, maxX),
                     Clamp(at.y + v * moveSpeed * step, minY, maxY), at.z});

    engine::Camera* camera = mainCamera.Get();
    if (camera == nullptr) return;
    const float s = engine::Input::GetAxis("Mouse ScrollWheel");
    // Subtracting makes positive scroll shrink the size, which zooms in: size 5, scroll 0.1, speed
    // 5 and step 0.02 give 4.99.
    camera->orthographicSize = Clamp(camera->orthographicSize - s * zoomSpeed * step, minZoom, maxZoom);
}

}  // namespace frontend
