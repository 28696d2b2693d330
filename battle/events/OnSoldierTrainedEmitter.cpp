/*
 * Relays a barracks' finished trainings to the inherited event list: Start subscribes
 * TrainedSoldier, which filters by type and then emits under a guard.
 */
#include "battle/events/OnSoldierTrainedEmitter.h"

#include "battle/barracks/BaseBuilding.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/content/Reflect.h"
#include "engine/core/ErrorBoundary.h"

namespace battle {

void OnSoldierTrainedEmitter::Start() {
    if (!_baseBuilding) return;
    _baseBuilding->onProgressFinished.Subscribe(this, &OnSoldierTrainedEmitter::TrainedSoldier);
}

void OnSoldierTrainedEmitter::Reset() {
    _baseBuilding = GetComponent<BaseBuilding>();
}

void OnSoldierTrainedEmitter::TrainedSoldier(const std::shared_ptr<SoldierTypeObject>& soldierTypeObject) {
    // Pointers are compared, so the needed type must be the very same object, not one with equal
    // values.
    if (_neededSoldierType && _neededSoldierType != soldierTypeObject) return;
    engine::Guarded(this, "OnSoldierTrainedEmitter/TrainedSoldier", [this] { Emit(); });
}

GW_REGISTER_COMPONENT(OnSoldierTrainedEmitter);

}  // namespace battle
