/*
 * Runs a farmer as one routine that Awake starts: wait, pay the wallet, run the harvest events,
 * then either retire or update the slider and hide the label again. m_iPointsCollected links the
 * steps, since it decides both the retirement and the share on the slider.
 */
#include "battle/pool/FarmPointsOverTime.h"

#include <string>

#include "VeskEngine/Events/Utility.h"
#include "battle/points/PointScript.h"
#include "battle/units/BaseUnit.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace battle {

using VeskEngine::Events::Utility;

void FarmPointsOverTime::Awake() {
    if (engine::Text* label = _pointsText.Get()) label->text = std::to_string(_pointsOverTime);
    ShowShareToPay();
    engine::StartRoutine(*this, DoStartSpawningPoints());
}

engine::Routine FarmPointsOverTime::DoStartSpawningPoints() {
    if (_timeRange.size() < 2) {
        engine::Log::Error("FarmPointsOverTime on '" + GetObject().Name() +
                               "': _timeRange needs two entries " +
                               "(the fewest seconds and the exclusive upper bound), it has " +
                               std::to_string(_timeRange.size()) + "; the farmer pays nothing",
                           this);
        co_return;
    }
    // Tested only between harvests, so this check does not cut short a wait that has already
    // begun.
    while (IsEnabled()) {
        // Whole seconds, the upper bound never drawn: 5 to 9 with the defaults.
        const int wait = engine::GetRandom().Range(_timeRange[0], _timeRange[1]);
        co_await engine::WaitGameSeconds(static_cast<float>(wait));

        ShowLabel(true);
        if (PointScript::Instance)
            PointScript::Instance->UpdatePointsAndText(_pointsOverTime);
        else
            engine::Log::Warning("FarmPointsOverTime/DoStartSpawningPoints: no PointScript in the scene",
                                 this);
        Utility::Emit(&GetTransform(), liOnExecuteFarmingEvents);
        // Counted even when no wallet took the pay, so a farmer in a scene without one still
        // retires.
        m_iPointsCollected += _pointsOverTime;

        // Strictly more: a farmer that has paid exactly its limit works on.
        if (m_iPointsCollected > _iPointsToDestroy) {
            if (BaseUnit* unit = m_baseUnit.Get())
                unit->KillExternally();
            else
                engine::Log::Warning("FarmPointsOverTime on '" + GetObject().Name() +
                                         "': no m_baseUnit, so the retiring farmer stays",
                                     this);
            Utility::Emit(&GetTransform(), liDestroyEvents);
            co_return;  // the label stays up
        }
        ShowShareToPay();
        // This second adds to the next wait, so with the defaults payments come 6 to 10 seconds
        // apart.
        co_await engine::WaitGameSeconds(1.0f);
        ShowLabel(false);
    }
}

void FarmPointsOverTime::ShowShareToPay() {
    engine::Slider* slider = m_slider.Get();
    if (slider == nullptr) return;
    // In float: 1 - 50 / 100 is one half, not 1. A limit of 0 or less has nothing to share out.
    const float share = _iPointsToDestroy > 0 ? 1.0f - static_cast<float>(m_iPointsCollected) /
                                                           static_cast<float>(_iPointsToDestroy)
                                              : 0.0f;
    // With the defaults the slider goes 1, 0.5, 0; the retiring harvest returns before it would be
    // set again.
    slider->SetValue(share);
}

void FarmPointsOverTime::ShowLabel(bool show) {
    if (engine::Text* label = _pointsText.Get()) label->GetObject().SetActive(show);
}

GW_REGISTER_COMPONENT(FarmPointsOverTime);

}  // namespace battle
