#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

class BaseUnit;

/// Sits beside a unit on its template: while the unit is stationed, villagers arrive faster, because the
/// pool's villager interval is shorter by `timeReduce` (never below 1 s). When the unit leaves (its object
/// is destroyed: it died and was removed, or an upgrade replaced it) the interval gets back exactly what
/// this unit took from it.
class ReduceTimeEvent final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("timeReduce", timeReduce);
        v("_baseUnit", _baseUnit);
        v.Method("OnAddTimeOnStart", &ReduceTimeEvent::OnAddTimeOnStart);
        v.Method("OnReduceTimeOnEquip", &ReduceTimeEvent::OnReduceTimeOnEquip);
    }

    /// Finds the unit on its object, listens for it leaving and shortens the interval.
    void Awake() override;
    /// Gives the interval back if the unit's leaving has not done so already.
    void OnDestroy() override;

    /// Shortens the pool's villager interval by `timeReduce`, to no less than 1 s; the countdown under
    /// way keeps its value. Remembers how much it really took, for the unit's leaving.
    void OnAddTimeOnStart();
    /// Lengthens the pool's villager interval by `timeReduce`, which the unit's leaving then no longer
    /// gives back.
    void OnReduceTimeOnEquip();

    /// Seconds the interval is shorter by while the unit is stationed.
    float timeReduce = 2.0f;
    /// The unit on the same object, found when the component wakes.
    engine::Ref<BaseUnit> _baseUnit;

private:
    void GiveTimeBack();

    float m_appliedReduction = 0.0f;  // seconds this unit took off the interval so far, net
};

}  // namespace battle
