/*
 * Integer condition that tests the value against zero: 0 and 5 hold, -1 does not.
 */
#include "VeskEngine/Events/IsPositiveCondition.h"

#include "engine/content/Reflect.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(IsPositiveCondition, IIntegerCondition);

bool IsPositiveCondition::Execute(engine::Transform* /*_TransEmitter*/, int _iValue) {
    return _iValue >= 0;
}

}  // namespace VeskEngine::Events
