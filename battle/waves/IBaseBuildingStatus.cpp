/*
 * Registers the abstract barracks component; derived classes supply its behaviour.
 */
#include "battle/waves/IBaseBuildingStatus.h"

#include "engine/content/Reflect.h"

namespace battle {

GW_REGISTER_COMPONENT(IBaseBuildingStatus);

}  // namespace battle
