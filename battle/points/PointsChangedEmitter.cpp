/*
 * Forwards the wallet's signed difference to a designer's event list as a single bool, from the
 * moment Start has subscribed.
 */
#include "battle/points/PointsChangedEmitter.h"

#include "VeskEngine/Events/Utility.h"
#include "battle/points/PointScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/core/Log.h"

namespace battle {

void PointsChangedEmitter::Start() {
    if (!PointScript::Instance) {
        engine::Log::Error("PointsChangedEmitter/Start: no PointScript in the scene", this);
        return;
    }
    // The difference is raised before the total moves, so an event that reads the wallet's points
    // still sees the old amount.
    PointScript::Instance->OnPointsUpdateDifferenceAction.Subscribe(
        this, &PointsChangedEmitter::OnEmitEventsOnUpdatePoints);
}

void PointsChangedEmitter::OnEmitEventsOnUpdatePoints(int pointsChanged) {
    // A failing event ends this list only; the wallet's change it reacts to still goes through.
    engine::Guarded(this, "PointsChangedEmitter/OnEmitEventsOnUpdatePoints", [this, pointsChanged] {
        // A change of 50 or 0 emits true, and -50 emits false.
        VeskEngine::Events::Utility::Emit(&GetTransform(), _liPositivePointsEventList, pointsChanged >= 0);
    });
}

GW_REGISTER_COMPONENT(PointsChangedEmitter);

}  // namespace battle
