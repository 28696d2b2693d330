#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"

namespace engine {
class Transform;
}

namespace battle {

class SoldierTypeObject;

/// An event of a designer's soldier event list: it runs with the soldier type a figure just stationed,
/// besides the emitter. The type may be absent; the emitter may be absent and is valid for the call only.
class ISoldierEvent : public virtual VeskEngine::Events::EventObject {
public:
    virtual void Execute(engine::Transform* emitter,
                         const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) = 0;
};

/// A condition on a soldier type, asked inside a soldier event (SameSoliderCondition).
class ISoldierCondition : public virtual VeskEngine::Events::EventObject {
public:
    [[nodiscard]] virtual bool Execute(engine::Transform* emitter,
                                       const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) = 0;
};

}  // namespace battle
