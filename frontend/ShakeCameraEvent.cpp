#include "frontend/ShakeCameraEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "frontend/CameraControls.h"

namespace frontend {

GW_REGISTER_POLYMORPHIC(ShakeCameraEvent, VeskEngine::Events::IEvent);

void ShakeCameraEvent::Execute(engine::Transform* emitter) {
    CameraControls* camera = CameraControls::Instance.Get();
    if (camera == nullptr) {
        // The rest of the designer's list still runs; a scene without camera controls only stays still.
        engine::Log::Warning("ShakeCameraEvent: no CameraControls, so the camera was not shaken", emitter);
        return;
    }
    if (!m_dataShake) {
        camera->DefaultShake();
        return;
    }
    engine::StartRoutine(*camera, camera->ShakeRoutine(m_dataShake));
}

}  // namespace frontend
