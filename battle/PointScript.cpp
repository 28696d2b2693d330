#include "battle/PointScript.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace battle {
namespace {

// The total has no bounds in play, but a sum past what an int holds stops at the limit instead of
// flipping sign.
int Saturated(std::int64_t value) noexcept {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : (value > highest ? highest : value));
}

}  // namespace

engine::Ref<PointScript> PointScript::Instance;

void PointScript::Awake() {
    if (Instance && Instance.Get() != this) {
        engine::Engine::Get().Destroy(*this);
        return;
    }
    Instance = this;
    // Shows the starting total; nobody listens yet, listeners check for themselves when they start.
    UpdatePointUI();
}

void PointScript::UpdatePointsAndText(int updatePoints) {
    ChangePoints(updatePoints);
}

void PointScript::OnInvestPoints(int pointsInvest) {
    ChangePoints(Saturated(-static_cast<std::int64_t>(pointsInvest)));
}

void PointScript::ChangePoints(int difference) {
    // Listeners of the difference still read the old total.
    OnPointsUpdateDifferenceAction.Raise(difference);
    _points = Saturated(static_cast<std::int64_t>(_points) + difference);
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
