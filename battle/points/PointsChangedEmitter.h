#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace battle {

/// Turns every change of the wallet into a designer's bool event list: true for a gain or no change,
/// false for a loss.
class PointsChangedEmitter final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_liPositivePointsEventList", _liPositivePointsEventList);
    }

    // Editor fields.
    VeskEngine::Events::EventList<VeskEngine::Events::IBoolEvent> _liPositivePointsEventList;

    /// Listens to the wallet's difference event.
    void Start() override;

    /// Runs the list with this object as emitter and whether the change is zero or more.
    void OnEmitEventsOnUpdatePoints(int pointsChanged);
};

}  // namespace battle
