#include "frontend/CameraControls.h"

#include <algorithm>
#include <utility>

#include "battle/match/MenuManager.h"
#include "engine/app/Application.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiPointer.h"
#include "frontend/GameSettingsManager.h"

namespace frontend {

GW_REGISTER_COMPONENT(CameraControls);

namespace {

// How long a shake that a pause interrupted takes to ease back to rest.
constexpr float kSettleSeconds = 0.2f;

// Below the minimum gives the minimum, else above the maximum gives the maximum: when the map is
// narrower than the view (minimum above maximum) the result is one of the two limits.
float Clamp(float value, float minimum, float maximum) noexcept {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

bool IsZero(const engine::Vector3& v) noexcept {
    return v.SqrLength() < 1e-10f;
}

// The menu's pause; the level map has no menu, so it is never paused there.
bool IsGamePaused() noexcept {
    const battle::MenuManager* menu = battle::MenuManager::Instance.Get();
    return menu != nullptr && menu->IsPaused();
}

}  // namespace

// Counts the shakes under way, so that shakes that overlap share the size from before the first of them
// instead of each restoring a size the one before had shaken.
class CameraControls::ShakeScope {
public:
    explicit ShakeScope(CameraControls& controls) : m_controls(&controls) {
        if (controls.m_runningShakes++ == 0) controls.m_restSize = controls.OrthographicSize();
    }
    ~ShakeScope() {
        if (CameraControls* controls = m_controls.Get()) --controls->m_runningShakes;
    }
    ShakeScope(const ShakeScope&) = delete;
    ShakeScope& operator=(const ShakeScope&) = delete;

    [[nodiscard]] float RestSize() const { return m_controls->m_restSize; }

private:
    engine::Ref<CameraControls> m_controls;
};

void CameraControls::Awake() {
    if (!Instance.Claim(*this)) engine::Destroy(*this);
    GetObject().SetTag("MainCamera");
    m_camera = GetComponent<engine::Camera>();
    if (!m_camera) m_camera = engine::Camera::Main();
}

void CameraControls::Start() {
    if (!m_camera)
        engine::Log::Error(
            "CameraControls: no Camera on its object, so touches do not pan and shakes do not zoom", this);
    const engine::Vector3 extents{(sizeY.x - sizeX.x) / 2.0f, (sizeY.y - sizeX.y) / 2.0f, 0.0f};
    bounds.extents = extents;
    bounds.center = engine::Vector3{sizeX.x, sizeX.y, 0.0f} + extents;
    mapX = extents.x * 2.0f;
    mapY = extents.y * 2.0f;

    vertExtent = OrthographicSize();
    horzExtent = vertExtent * static_cast<float>(engine::Input::ScreenWidth()) /
                 static_cast<float>(engine::Input::ScreenHeight());

    // The whole view stays on the map.
    minX = bounds.center.x - bounds.extents.x + horzExtent;
    maxX = bounds.center.x + bounds.extents.x - horzExtent;
    minY = bounds.center.y - bounds.extents.y + vertExtent;
    maxY = bounds.center.y + bounds.extents.y - vertExtent;

    const engine::Vector3 current = GetTransform().Position();
    const engine::Vector3 start = IsZero(defaultPosition) ? current : defaultPosition;
    basePosition = Restricted({start.x, start.y, current.z});
    PlaceCamera();
}

void CameraControls::Update() {
    if (blockCameraMovement) return;
    if (engine::Application::IsMobilePlatform() || m_bForceMobileMovement)
        TouchPan();
    else
        MousePan();
    PlaceCamera();
}

void CameraControls::TouchPan() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        const engine::Engine* running = engine::Engine::Current();
        const engine::UiPointer* ui =
            running != nullptr ? running->FindService<engine::UiPointer>() : nullptr;
        m_bMoveAllowed = ui == nullptr || !ui->IsPointerOverUI(touch.fingerId);
        m_v3TouchPos = WorldPointUnder(touch.position);
    } else if (touch.phase == engine::TouchPhase::Moved && m_bMoveAllowed && m_camera) {
        // The grabbed map point stays under the finger.
        basePosition = Restricted(basePosition + (m_v3TouchPos - WorldPointUnder(touch.position)));
    }
}

void CameraControls::MousePan() {
    const engine::Vector2 pixels = engine::Input::MousePosition();
    const engine::Vector3 mouse{pixels.x, pixels.y, 0.0f};
    if (engine::Input::GetMouseButtonDown(0)) {
        isDragging = true;
        dragOrigin = mouse;
    }
    if (isDragging && engine::Input::GetMouseButton(0)) {
        const engine::Vector3 delta = dragOrigin - mouse;
        dragOrigin = mouse;
        // Pixels become world units through the drag speed and the frame's game time.
        basePosition = Restricted(basePosition + delta * dragSpeed * engine::Time::DeltaTime());
    }
    if (engine::Input::GetMouseButtonUp(0)) isDragging = false;
}

void CameraControls::PlaceCamera() {
    engine::Transform& transform = GetTransform();
    const engine::Vector3 target = basePosition + shakeOffset;
    // A camera at rest is not moved again: every move counts as a change of the world for the physics.
    if (!(transform.Position() == target)) transform.SetPosition(target);
}

engine::Vector3 CameraControls::Restricted(const engine::Vector3& position) const noexcept {
    return {Clamp(position.x, minX, maxX), Clamp(position.y, minY, maxY), position.z};
}

engine::Vector3 CameraControls::RestrictedMapBorderPosition() const {
    return Restricted(GetTransform().Position());
}

void CameraControls::SetDefaultPos(engine::Vector3 position) {
    defaultPosition = position;
    if (IsZero(position)) return;
    basePosition = Restricted({position.x, position.y, GetTransform().Position().z});
    PlaceCamera();
}

engine::Vector3 CameraControls::WorldPointUnder(engine::Vector2 pixels) const {
    const engine::Camera* camera = m_camera.Get();
    if (camera == nullptr) return {};
    // Seen from the rest position: a finger that grabs the map during a shake moves the rest position
    // by its own way across the screen, never by the shake's offset of the moment.
    const engine::Vector3 shown = camera->GetTransform().Position() - basePosition;
    return camera->ScreenToWorldPoint(pixels) - engine::Vector3{shown.x, shown.y, 0.0f};
}

float CameraControls::OrthographicSize() const {
    const engine::Camera* camera = m_camera.Get();
    return camera != nullptr ? camera->orthographicSize : 0.0f;
}

void CameraControls::SetOrthographicSize(float size) {
    if (engine::Camera* camera = m_camera.Get()) camera->orthographicSize = size;
}

// ---------------------------------------------------------------------------------------------
// Shakes

engine::Routine CameraControls::ShakeRoutine(std::shared_ptr<CameraShakeData> _cameraShakeData) {
    if (IsGamePaused()) co_return;
    if (!_cameraShakeData) {
        engine::Log::Error("CameraControls/ShakeRoutine: no CameraShakeData, so the camera does not shake",
                           this);
        co_return;
    }
    const CameraShakeData& shake = *_cameraShakeData;
    const ShakeScope scope(*this);
    const float startSize = scope.RestSize();
    const float duration = shake.Duration();
    engine::Transform& transform = GetTransform();
    float elapsed = 0.0f;
    bool interrupted = false;

    while (elapsed < duration) {
        if (IsGamePaused()) {
            interrupted = true;
            break;
        }
        const float a = shake.FadeOutCurve().Evaluate(elapsed / duration);
        // Drawn in this order, so that a seeded game shakes the same way every time.
        engine::Random& random = engine::GetRandom();
        const float r1 = random.Range(-1.0f, 1.0f);
        const float r2 = random.Range(-1.0f, 1.0f);
        const float r3 = random.Range(-1.0f, 1.0f);
        const float r4 = random.Range(-1.0f, 1.0f);
        shakeOffset = {a * r1 * shake.PositionMagnitude(), a * r2 * shake.PositionMagnitude(), 0.0f};
        transform.SetRotation(engine::Quaternion::FromZ(a * r3 * shake.RotationMagnitude()));
        SetOrthographicSize(startSize + a * r4 * shake.ZoomMagnitude());
        elapsed += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }

    // A pause froze the shaken pose: it holds until the shake's time is up, then eases back to rest.
    if (interrupted) {
        while (elapsed < duration + kSettleSeconds) {
            const float t = std::clamp((elapsed - duration) / kSettleSeconds, 0.0f, 1.0f);
            if (t > 0.0f) {
                shakeOffset = shakeOffset - shakeOffset * t;
                const float roll = transform.ZAngle();
                transform.SetRotation(engine::Quaternion::FromZ(roll - roll * t));
                const float size = OrthographicSize();
                SetOrthographicSize(size + (startSize - size) * t);
            }
            elapsed += engine::Time::DeltaTime();
            co_await engine::NextFrame();
        }
    }

    shakeOffset = {};
    transform.SetRotation(engine::Quaternion::Identity());
    SetOrthographicSize(startSize);
}

void CameraControls::DefaultShake() {
    const GameSettingsManager* settings = GameSettingsManager::Instance.Get();
    if (settings == nullptr) {
        engine::Log::Error(
            "CameraControls/DefaultShake: no GameSettingsManager, so there is no default shake", this);
        return;
    }
    if (!settings->CameraShakeDefault()) {
        engine::Log::Error("CameraControls/DefaultShake: the GameSettingsManager has no m_cameraShakeDefault",
                           settings);
        return;
    }
    engine::StartRoutine(*this, ShakeRoutine(settings->CameraShakeDefault()));
}

void CameraControls::CustomShake(std::shared_ptr<CameraShakeData> _cameraShakeData) {
    engine::StartRoutine(*this, ShakeRoutine(std::move(_cameraShakeData)));
}

}  // namespace frontend
