/*
 * Registers the fieldless asset kind with the engine's content system.
 */
#include "battledata/SpawnLevelsData.h"

#include "engine/content/Reflect.h"

namespace battle {

GW_REGISTER_ASSET(SpawnLevelsData);

}  // namespace battle
