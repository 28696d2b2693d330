#pragma once

#include <memory>

#include "battle/soldiers/ISoldierEvent.h"

namespace battle {

/// A soldier condition: is the stationed type this very asset?
class IsSoldierCondition final : public ISoldierCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("soldierTypeObject", soldierTypeObject);
    }

    /// True exactly when a type is given and it is the same asset as `soldierTypeObject`; the emitter is
    /// not read.
    [[nodiscard]] bool Execute(engine::Transform* emitter,
                               const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) override;

    std::shared_ptr<SoldierTypeObject> soldierTypeObject;
};

}  // namespace battle
