#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "frontend/tutorial/TutorialTextObject.h"

namespace frontend {

/// An event for the battle's lists: asks the match controller to move the tutorial on when its current
/// step shows `_tutorialObject`. With `_onlyExecuteOnce` it asks once per scene load.
class OnNextTutorialEvent final : public VeskEngine::Events::IEvent,
                                  public VeskEngine::Events::IIntegerEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("_onlyExecuteOnce", _onlyExecuteOnce);
        v("_tutorialObject", _tutorialObject);
        v("_hasExecuted", _hasExecuted);
    }

    /// Relays to GameManager::OnNextTutorialStepIfActive with the emitter, unless it is once-only and ran.
    void Execute(engine::Transform* emitter) override;
    /// The same; the value is ignored.
    void Execute(engine::Transform* emitter, int value) override;

    bool _onlyExecuteOnce = false;
    std::shared_ptr<TutorialTextObject> _tutorialObject;
    /// Set at the first run; lasts as long as the event object (its scene).
    bool _hasExecuted = false;
};

}  // namespace frontend
