/*
 * Registers the marker component with the engine; it adds no behaviour.
 */
#include "battle/waves/LaneCreatorScript.h"

#include "engine/content/Reflect.h"

namespace battle {

GW_REGISTER_COMPONENT(LaneCreatorScript);

}  // namespace battle
