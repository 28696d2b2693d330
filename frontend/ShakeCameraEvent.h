#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "frontend/CameraShakeData.h"

namespace frontend {

/// An event for designers' lists: shakes the main camera with its shake, or with the settings' default
/// shake when it has none.
class ShakeCameraEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_dataShake", m_dataShake);
    }

    /// Starts the shake on CameraControls::Instance; the emitter only names the list in a warning when
    /// there are no camera controls.
    void Execute(engine::Transform* emitter) override;

    std::shared_ptr<CameraShakeData> m_dataShake;  ///< may be empty: the default shake plays
};

}  // namespace frontend
