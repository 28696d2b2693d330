/*
 * Answers a percent chance by comparing the passed value with a random draw: 30 holds for draws 0
 * to 29 and fails from 30 up.
 */
#include "VeskEngine/Events/BiggerThanValueIntegerCondition.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(BiggerThanValueIntegerCondition, IIntegerCondition);

bool BiggerThanValueIntegerCondition::Execute(engine::Transform* /*_TransEmitter*/, int _iValue) {
    const int draw = engine::GetRandom().Percent();
    return static_cast<float>(_iValue) > static_cast<float>(draw);
}

}  // namespace VeskEngine::Events
