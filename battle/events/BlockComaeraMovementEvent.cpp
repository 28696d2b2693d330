/*
 * Sets the block flag on the scene's camera controls from an event list. Both Execute forms end in
 * Block and differ only in where the value comes from: the stored setting or the caller's
 * argument.
 */
#include "battle/events/BlockComaeraMovementEvent.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "frontend/CameraControls.h"

namespace battle {

GW_REGISTER_POLYMORPHIC(BlockComaeraMovementEvent, VeskEngine::Events::IEvent,
                        VeskEngine::Events::IBoolEvent);

void BlockComaeraMovementEvent::Execute(engine::Transform* emitter) {
    Block(emitter, m_bBlockMovment);
}

void BlockComaeraMovementEvent::Execute(engine::Transform* emitter, bool value) {
    Block(emitter, value);
}

void BlockComaeraMovementEvent::Block(engine::Transform* emitter, bool block) {
    frontend::CameraControls* camera = frontend::CameraControls::Instance.Get();
    if (camera == nullptr) {
        // The rest of the designer's list still runs; there is no camera to hold or free.
        engine::Log::Error(
            "BlockComaeraMovementEvent: no CameraControls, so the camera movement was not changed", emitter);
        return;
    }
    // The flag is overwritten, not counted: after two blocking events, a single freeing one
    // releases the camera.
    camera->blockCameraMovement = block;
}

}  // namespace battle
