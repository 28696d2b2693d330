/*
 * Hands its object to the engine's delayed destruction at Start, keeping no timer itself.
 */
#include "battle/utilities/DestroyAfterSeconds.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace battle {

GW_REGISTER_COMPONENT(DestroyAfterSeconds);

void DestroyAfterSeconds::Start() {
    engine::Destroy(GetObject(), secondsUntilDestroy);
}

}  // namespace battle
