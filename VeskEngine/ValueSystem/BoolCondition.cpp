/*
 * Compares for equality, so with True set to false the condition holds for a carried false.
 */
#include "VeskEngine/ValueSystem/BoolCondition.h"

#include "engine/content/Reflect.h"

namespace VeskValueSystem {

GW_REGISTER_POLYMORPHIC(BoolCondition, VeskEngine::Events::IBoolCondition);

bool BoolCondition::Execute(engine::Transform* /*emitter*/, bool value) {
    return value == True;
}

}  // namespace VeskValueSystem
