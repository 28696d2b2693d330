#include "battle/points/PointScript.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"

namespace battle {
namespace {}  // namespace

void PointScript::Awake() {
    if (!Instance.Claim(*this)) {
        engine::Engine::Get().Destroy(*this);
        return;
    }
    // Shows the starting total; nobody listens yet, listeners check for themselves when they start.
    UpdatePointUI();
}

void PointScript::UpdatePointsAndText(int updatePoints) {
    ChangePoints(updatePoints);
}

void PointScript::OnInvestPoints(int pointsInvest) {
    ChangePoints(engine::SaturatedInt(-static_cast<std::int64_t>(pointsInvest)));
}

void PointScript::ChangePoints(int difference) {
    // Listeners of the difference still read the old total.
    OnPointsUpdateDifferenceAction.Raise(difference);
    // The total has no bounds in play, but a sum past what an int holds stops at the limit instead of
    // flipping sign.
    _points = engine::SaturatedAdd(_points, difference);
    UpdatePointUI();
}

void PointScript::UpdatePointUI() {
    if (pointsText) {
        pointsText->text = std::to_string(_points);
    } else if (!m_reportedMissingText) {
        // The buttons must still hear the total, so a missing label costs only the display.
        m_reportedMissingText = true;
        engine::Log::Error("PointScript/UpdatePointUI: no pointsText", this);
    }
    OnUpdatePointsAction.Raise(_points);
}

GW_REGISTER_COMPONENT(PointScript);

}  // namespace battle
