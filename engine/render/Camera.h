#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An orthographic camera looking down +z at the XY plane. The view is centred on the object's world
/// position and turns with its z rotation; its height is twice `orthographicSize` and its width follows
/// the screen's aspect (engine::Input's screen size). Screen pixels have their origin at the bottom left.
class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    /// Half the view's height in world units.
    float orthographicSize = 5.0f;
    /// What the view shows where nothing is drawn.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    template <class V>
    void Reflect(V& v) {
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
    }

    /// Screen width over height.
    [[nodiscard]] static float Aspect() noexcept;
    /// The world point on the z = 0 plane under a screen point in pixels.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector2 pixels) const noexcept;
    /// The screen point in pixels where a world point appears (z is ignored). A camera of size 0 or less
    /// sees everything at the screen's centre.
    [[nodiscard]] Vector2 WorldToScreenPoint(const Vector3& world) const noexcept;

    /// The camera on the first active object tagged "MainCamera" in the running engine's scenes (active
    /// scene first, then the kept one, in scene order), or nullptr. Valid for the current call only.
    [[nodiscard]] static Camera* Main();
};

}  // namespace engine
