/*
 * Converts between screen pixels and world points for an orthographic camera, and finds the main
 * camera. The two conversions undo each other on the z = 0 plane for a positive size: both turn by
 * ViewAxis and scale by half the screen height, read from Input on each call. Constructor and
 * destructor keep a shared list of cameras, which Main() scans before it searches any scene.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Every camera that exists, so that Main() only searches the scenes when two cameras could answer.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// The camera's x axis on the screen plane (cos, sin of its z angle).
Vector2 ViewAxis(const Transform& t) noexcept {
    const Quaternion q = t.Rotation();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return {1.0f, 0.0f};
    const Vector3 axis = q.Rotate(Vector3{1.0f, 0.0f, 0.0f});
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    // An x axis pointing along z leaves nothing on the screen plane; the unturned axis then avoids
    // a division by zero.
    return length > 1e-6f ? Vector2{axis.x / length, axis.y / length} : Vector2{1.0f, 0.0f};
}

float HalfWidth() noexcept {
    return static_cast<float>(Input::ScreenWidth()) * 0.5f;
}
float HalfHeight() noexcept {
    return static_cast<float>(Input::ScreenHeight()) * 0.5f;
}

bool CouldBeMain(const Camera& camera, Engine& engine) {
    if (!camera.IsAlive()) return false;
    const Object& object = camera.GetObject();
    if (!object.CompareTag("MainCamera") || !object.ActiveInHierarchy() || !object.IsLive()) return false;
    const Scene* scene = object.GetScene();
    return scene == &engine.ActiveScene() || scene == &engine.KeptScene();
}

}  // namespace

Camera::Camera() {
    AllCameras().push_back(this);
}

Camera::~Camera() {
    // Main() dereferences every listed pointer, so a destroyed camera must not stay in the list.
    std::erase(AllCameras(), this);
}

float Camera::Aspect() noexcept {
    return HalfWidth() / HalfHeight();
}

Vector3 Camera::ScreenToWorldPoint(Vector2 pixels) const noexcept {
    const Transform& t = GetTransform();
    // With size 5 on a screen 600 pixels high this is 5 / 300, so 60 pixels make one unit, across
    // as well as up.
    const float unitsPerPixel = orthographicSize / HalfHeight();
    const Vector2 local{(pixels.x - HalfWidth()) * unitsPerPixel, (pixels.y - HalfHeight()) * unitsPerPixel};
    const Vector2 axis = ViewAxis(t);
    const Vector3 centre = t.Position();
    return {centre.x + axis.x * local.x - axis.y * local.y, centre.y + axis.y * local.x + axis.x * local.y,
            0.0f};
}

Vector2 Camera::WorldToScreenPoint(const Vector3& world) const noexcept {
    // Written as a negation so that a NaN size also ends here, before the division below.
    if (!(orthographicSize > 0.0f)) return {HalfWidth(), HalfHeight()};
    const Transform& t = GetTransform();
    const Vector3 centre = t.Position();
    const Vector2 d{world.x - centre.x, world.y - centre.y};
    const Vector2 axis = ViewAxis(t);
    // The opposite turn to the one in ScreenToWorldPoint: d is projected onto the camera's own x
    // and y axes.
    const Vector2 local{axis.x * d.x + axis.y * d.y, -axis.y * d.x + axis.x * d.y};
    const float pixelsPerUnit = HalfHeight() / orthographicSize;
    return {local.x * pixelsPerUnit + HalfWidth(), local.y * pixelsPerUnit + HalfHeight()};
}

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    // Usually there is one candidate; only a tie needs the scene order.
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* camera : AllCameras())
        if (CouldBeMain(*camera, *engine)) {
            only = camera;
            ++candidates;
        }
    // With no candidate this returns nullptr.
    if (candidates <= 1) return only;
    for (Camera* camera : engine->FindObjectsOfType<Camera>())
        if (camera->GetObject().CompareTag("MainCamera")) return camera;
    return nullptr;
}

}  // namespace engine
