/*
 * The integer overload funnels into the plain one, so both share a single once-only latch.
 */
#include "frontend/tutorial/OnNextTutorialEvent.h"

#include "battle/match/GameManager.h"
#include "engine/content/Reflect.h"

namespace frontend {

GW_REGISTER_POLYMORPHIC(OnNextTutorialEvent, VeskEngine::Events::IEvent, VeskEngine::Events::IIntegerEvent);

void OnNextTutorialEvent::Execute(engine::Transform* emitter) {
    if (_onlyExecuteOnce && _hasExecuted) return;
    // Set before the relay, so a nested call made during it already finds the latch closed.
    _hasExecuted = true;
    battle::GameManager::Instance->OnNextTutorialStepIfActive(_tutorialObject, emitter);
}

void OnNextTutorialEvent::Execute(engine::Transform* emitter, int /*value*/) {
    Execute(emitter);
}

}  // namespace frontend
