/*
 * Registers the test classes by kind, as asset, polymorphic event or component, so that a "type"
 * in JSON can name them.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Reflect.h"

namespace engine::testing {

GW_REGISTER_ASSET(Mode);
GW_REGISTER_ASSET(Level);
GW_REGISTER_POLYMORPHIC(LogEvent, IEvent);
GW_REGISTER_POLYMORPHIC(ActivateEvent, IEvent, IBoolEvent);
// Lists only IFloatEvent, so a slot for an IEvent refuses it.
GW_REGISTER_POLYMORPHIC(ScaleEvent, IFloatEvent);
GW_REGISTER_COMPONENT(HealthBar);
GW_REGISTER_COMPONENT(Lane);
GW_REGISTER_COMPONENT(BaseUnit);
GW_REGISTER_COMPONENT(GateUnit);
GW_REGISTER_COMPONENT(Enemy);
GW_REGISTER_COMPONENT(Spawner);
GW_REGISTER_COMPONENT(Everything);
GW_REGISTER_COMPONENT(Menu);

}  // namespace engine::testing
