#pragma once

#include <vector>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace battle {

class BaseUnit;

/// Sits on a farmer unit's template: once stationed, the farmer pays points at random intervals of
/// whole seconds (game time), shows the pay for a second after each payment, and retires (its unit dies)
/// once it has paid more than its limit. A slider shows the share still to be paid.
class FarmPointsOverTime final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_pointsText", _pointsText);
        v("_pointsOverTime", _pointsOverTime);
        v("_iPointsToDestroy", _iPointsToDestroy);
        v("_timeRange", _timeRange);
        v("m_baseUnit", m_baseUnit);
        v("liDestroyEvents", liDestroyEvents);
        v("liOnExecuteFarmingEvents", liOnExecuteFarmingEvents);
        v("m_slider", m_slider);
        v("m_iPointsCollected", m_iPointsCollected);
    }

    /// Shows the pay on the label and the share still to be paid on the slider, and starts the harvests.
    void Awake() override;

    /// The harvest routine: while the component is enabled, waits a random whole number of seconds in
    /// [`_timeRange[0]`, `_timeRange[1]`), pays, and retires the farmer once the paid points exceed the
    /// limit. Once it finds the component disabled it has ended; enabling it again does not restart it.
    engine::Routine DoStartSpawningPoints();

    /// Points paid so far.
    [[nodiscard]] int PointsCollected() const noexcept { return m_iPointsCollected; }

    // Editor fields.
    /// Shows the pay; shown for 1 s after each payment.
    engine::Ref<engine::Text> _pointsText;
    /// Points paid per harvest.
    int _pointsOverTime = 50;
    /// The farmer retires once the points it has paid exceed this.
    int _iPointsToDestroy = 100;
    /// The lower bound and the exclusive upper bound of the whole seconds between harvests.
    std::vector<int> _timeRange{5, 10};
    /// The farmer's own unit, killed when it retires.
    engine::Ref<BaseUnit> m_baseUnit;
    /// Run when the farmer retires.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> liDestroyEvents;
    /// Run at each harvest, with the farmer as emitter.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> liOnExecuteFarmingEvents;
    /// Shows the share still to be paid: 1 - paid / limit.
    engine::Ref<engine::Slider> m_slider;
    int m_iPointsCollected = 0;

private:
    void ShowShareToPay();
    void ShowLabel(bool show);
};

}  // namespace battle
