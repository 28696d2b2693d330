/*
 * Registers the shake settings as an asset type for content.
 */
#include "frontend/CameraShakeData.h"

#include "engine/content/Reflect.h"

namespace frontend {

GW_REGISTER_ASSET(CameraShakeData);

}  // namespace frontend
