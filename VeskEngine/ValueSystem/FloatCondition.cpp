/*
 * Passes the carried float as the left operand and Value as the right, which matters for ordering
 * operators.
 */
#include "VeskEngine/ValueSystem/FloatCondition.h"

#include "engine/content/Reflect.h"

namespace VeskValueSystem {

GW_REGISTER_POLYMORPHIC(FloatCondition, VeskEngine::Events::IFloatCondition);

bool FloatCondition::Execute(engine::Transform* /*emitter*/, float value) {
    return OperatorUtilities::CheckOperator(NumberOp, value, Value);
}

}  // namespace VeskValueSystem
