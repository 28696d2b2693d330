#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace frontend {

/// Moves its object (a camera) with the "Horizontal" and "Vertical" axes inside a fixed rectangle and
/// zooms the main camera with the scroll wheel, only while a match runs unpaused: with no menu manager in
/// the scene, or with the game paused, it does nothing. Speeds are per second of game time.
class GameCameraController final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("moveSpeed", moveSpeed);
        v("zoomSpeed", zoomSpeed);
        v("minX", minX);
        v("minY", minY);
        v("maxX", maxX);
        v("maxY", maxY);
        v("minZoom", minZoom);
        v("maxZoom", maxZoom);
        v("mainCamera", mainCamera);
    }

    /// Looks the main camera up once (replacing what content set). Without one it logs an error; moving
    /// still works, zooming does not.
    void Start() override;
    /// Moves and zooms by this frame's axes.
    void Update() override;

    float moveSpeed = 5.0f;  ///< world units per second at full deflection
    float zoomSpeed = 5.0f;  ///< orthographic size per second and unit of scroll
    float minX = -10.0f;
    float minY = -10.0f;
    float maxX = 10.0f;
    float maxY = 10.0f;
    float minZoom = 1.0f;
    float maxZoom = 10.0f;
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace frontend
