#pragma once

#include <memory>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/routines/Routine.h"
#include "frontend/CameraShakeData.h"

namespace engine {
class Camera;
}

namespace frontend {

/// A box by its centre and its half sizes along each axis.
struct Bounds {
    engine::Vector3 center;
    engine::Vector3 extents;
};

/// The main camera's controls, on the main camera's object of the level map and of every level. On the
/// map the player pans the view with one finger (or by dragging with the left mouse button off mobile
/// devices), never showing anything beyond the map rectangle; in every scene it is what camera shakes
/// shake.
///
/// It keeps two positions apart: the base position, which panning and placing change and which stays
/// inside the pan limits, and the shake offset, which only shakes write. Each frame the camera stands at
/// the base position plus the shake offset, so a shake never moves where panning rests.
class CameraControls final : public engine::Component {
public:
    enum class DragAxes { XY = 0, X = 1, y = 2 };
    enum class CameraPosition { SaveCurrent = 0, WithNextLevel = 1 };

    /// The controls that claimed the role; a destroyed one tests absent and the next scene's camera
    /// takes the role. Never cleared.
    static inline engine::SceneService<CameraControls> Instance;

    template <class V>
    void Reflect(V& v) {
        v("sizeX", sizeX);
        v("sizeY", sizeY);
        v("blockCameraMovement", blockCameraMovement);
        v("dragAxes", dragAxes);
        v("cameraPosition", cameraPosition);
        v("defaultPosition", defaultPosition);
        v("m_bForceMobileMovement", m_bForceMobileMovement);
        v("dragSpeed", dragSpeed);
        v.Method("DefaultShake", &CameraControls::DefaultShake);
        v.Method("CustomShake", &CameraControls::CustomShake);
    }

    /// Takes the role unless live controls hold it (then it removes this component); either way it tags
    /// its object "MainCamera" and keeps the camera on it.
    void Awake() override;
    /// Works out the pan limits from the map rectangle and the view, and places the camera at the default
    /// position (or where it stands) inside them.
    void Start() override;
    /// Pans by touch or mouse, unless movement is blocked, and places the camera at base plus shake.
    void Update() override;

    /// The object's position with x and y clamped to the pan limits, z unchanged.
    [[nodiscard]] engine::Vector3 RestrictedMapBorderPosition() const;
    /// Stores `position` as the default position; unless it is the zero vector, rests the camera at its x
    /// and y inside the pan limits (at its own z). Before Start the limits are 0, and Start places the
    /// camera at the stored position again within the real ones.
    void SetDefaultPos(engine::Vector3 position);

    /// One shake of the camera: run it on these controls (engine::StartRoutine(controls, ...)). It does
    /// nothing while the game is paused; a pause during the shake holds its pose, and once the game runs
    /// again the pose eases back to rest over 0.2 s after the shake's duration. Shakes that overlap end
    /// at the size the camera had before the first of them.
    engine::Routine ShakeRoutine(std::shared_ptr<CameraShakeData> _cameraShakeData);
    /// Shakes with the settings manager's default shake.
    void DefaultShake();
    /// Shakes with `_cameraShakeData`.
    void CustomShake(std::shared_ptr<CameraShakeData> _cameraShakeData);

    // Editor fields and state, in their declared order.
    engine::Vector2 sizeX{-15.0f, -10.0f};  ///< the map rectangle's lower left corner
    engine::Vector2 sizeY{15.0f, 10.0f};    ///< the map rectangle's upper right corner
    bool blockCameraMovement = false;       ///< while set, nothing pans and the camera is not placed
    DragAxes dragAxes = DragAxes::XY;       ///< never read
    CameraPosition cameraPosition = CameraPosition::SaveCurrent;  ///< how the level map places the camera
    Bounds bounds;                                                ///< the map rectangle, from Start
    engine::Vector3 defaultPosition;      ///< where to start; the zero vector means nowhere in particular
    bool m_bForceMobileMovement = false;  ///< pan by touch off mobile devices too
    float mapX = 0.0f;
    float mapY = 0.0f;
    float minX = 0.0f;  ///< pan limits of the view's centre, from Start
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float vertExtent = 0.0f;  ///< half the view's height and width in world units, from Start
    float horzExtent = 0.0f;
    engine::Vector3 m_v3TouchPos;  ///< the world point grabbed when the touch began, seen from rest
    engine::Vector3 dragOrigin;    ///< the mouse's pixels at the previous frame of a drag
    bool isDragging = false;
    float dragSpeed = 0.5f;
    bool m_bMoveAllowed = false;  ///< the touch began outside every interface element
    engine::Ref<engine::Camera> m_camera;
    engine::Vector3 shakeOffset;
    engine::Vector3 basePosition;

private:
    class ShakeScope;

    void TouchPan();
    void MousePan();
    void PlaceCamera();
    [[nodiscard]] engine::Vector3 Restricted(const engine::Vector3& position) const noexcept;
    [[nodiscard]] engine::Vector3 WorldPointUnder(engine::Vector2 pixels) const;
    [[nodiscard]] float OrthographicSize() const;
    void SetOrthographicSize(float size);

    int m_runningShakes = 0;  // shakes under way
    float m_restSize = 0.0f;  // the size before the first of them
};

}  // namespace frontend

template <>
struct engine::EnumNames<frontend::CameraControls::DragAxes> {
    using E = frontend::CameraControls::DragAxes;
    static constexpr engine::EnumName<E> values[] = {{E::XY, "XY"}, {E::X, "X"}, {E::y, "y"}};
};

template <>
struct engine::EnumNames<frontend::CameraControls::CameraPosition> {
    using E = frontend::CameraControls::CameraPosition;
    static constexpr engine::EnumName<E> values[] = {{E::SaveCurrent, "SaveCurrent"},
                                                     {E::WithNextLevel, "WithNextLevel"}};
};
