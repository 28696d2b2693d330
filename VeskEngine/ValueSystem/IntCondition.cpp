/*
 * Checks a carried whole number against a configured one through the shared float comparison.
 */
#include "VeskEngine/ValueSystem/IntCondition.h"

#include "engine/content/Reflect.h"

namespace VeskValueSystem {

GW_REGISTER_POLYMORPHIC(IntCondition, VeskEngine::Events::IIntegerCondition);

bool IntCondition::Execute(engine::Transform* /*emitter*/, int value) {
    // The carried number goes first: with Less and Value 5, 3 holds and 7 does not.
    return OperatorUtilities::CheckOperator(NumberOp, static_cast<float>(value), static_cast<float>(Value));
}

}  // namespace VeskValueSystem
