/*
 * Compares the incoming integer with the threshold, inclusively: with tresholdValue 10, 10 holds
 * and 11 does not.
 */
#include "VeskEngine/Events/SmalerThanValueIntegerCondition.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(SmalerThanValueIntegerCondition, IIntegerCondition);

bool SmalerThanValueIntegerCondition::Execute(engine::Transform* /*_TransEmitter*/, int _iValue) {
    return _iValue <= tresholdValue;
}

}  // namespace VeskEngine::Events
