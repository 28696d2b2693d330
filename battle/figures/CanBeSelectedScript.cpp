/*
 * Only registers the marker component; it has no behaviour to define.
 */
#include "battle/figures/CanBeSelectedScript.h"

#include "engine/content/Reflect.h"

namespace battle {

GW_REGISTER_COMPONENT(CanBeSelectedScript);

}  // namespace battle
