/*
 * Registers the abstract collider base and its circle and box types as components.
 */
#include "engine/content/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

namespace engine {

GW_REGISTER_COMPONENT(Collider);
GW_REGISTER_COMPONENT(CircleCollider);
GW_REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
