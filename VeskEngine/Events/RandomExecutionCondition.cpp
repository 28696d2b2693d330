/*
 * Decides by comparing a percentage with a fresh random draw on every call.
 */
#include "VeskEngine/Events/RandomExecutionCondition.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"

namespace VeskEngine::Events {

GW_REGISTER_POLYMORPHIC(RandomExecutionCondition, ICondition);

bool RandomExecutionCondition::Execute(engine::Transform* /*emitter*/) {
    const int draw = engine::GetRandom().Percent();
    // Strictly greater: at 25, draws 0 to 24 pass and 25 fails.
    return _executionProb > static_cast<float>(draw);
}

}  // namespace VeskEngine::Events
