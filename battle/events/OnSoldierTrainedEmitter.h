#pragma once

#include <memory>

#include "VeskEngine/Events/GenericEventEmitter.h"
#include "engine/core/Ref.h"

namespace battle {

class BaseBuilding;
class SoldierTypeObject;

/// Runs its list each time a barracks finishes a training, of any soldier type or of one type only.
class OnSoldierTrainedEmitter final : public VeskEngine::Events::GenericEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericEventEmitter::Reflect(v);
        v("_baseBuilding", _baseBuilding);
        v("_neededSoldierType", _neededSoldierType);
    }

    // Editor fields.
    /// The barracks listened to; without one the emitter never emits.
    engine::Ref<BaseBuilding> _baseBuilding;
    /// Only trainings of this soldier type count; none counts every training.
    std::shared_ptr<SoldierTypeObject> _neededSoldierType;

    /// Listens to the barracks' finished trainings, when a barracks is set.
    void Start() override;
    /// What the editor's reset does: takes the barracks on the own object (none stays none).
    void Reset();

    /// A training of `soldierTypeObject` finished: runs the list when no type is needed or it is the
    /// needed one. A failing entry ends this list only: the pool and the barracks' other listeners
    /// still get the soldier.
    void TrainedSoldier(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject);
};

}  // namespace battle
