#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

namespace battle {

/// The level's points wallet: one whole number that kills and farmers raise and purchases lower, shown
/// on a label. Every change is announced twice: the signed difference before it is applied, then the
/// new total. The wallet refuses no spend; buttons test the price before they let the player pay.
/// A scene singleton: a second wallet removes its own component.
class PointScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("pointsText", pointsText);
        v("_points", _points);
        v.Method("UpdatePointsAndText", &PointScript::UpdatePointsAndText);
        v.Method("OnInvestPoints", &PointScript::OnInvestPoints);
        v.Method("UpdatePointUI", &PointScript::UpdatePointUI);
    }

    /// The scene's wallet; set when a wallet is set up and never cleared, so it tests absent once the
    /// level scene that held it is gone.
    static inline engine::SceneService<PointScript> Instance;

    /// The new total, raised after every change once the label shows it; may be raised by others with
    /// the unchanged total to make every listener check again.
    engine::Signal<int> OnUpdatePointsAction;
    /// The signed change, raised before it is applied (listeners still read the old total).
    engine::Signal<int> OnPointsUpdateDifferenceAction;

    // Editor fields.
    engine::Ref<engine::Text> pointsText;
    int _points = 0;

    void Awake() override;

    /// The current total.
    [[nodiscard]] int Points() const noexcept { return _points; }
    /// Earns a signed amount: difference event, total changes, label and total event.
    void UpdatePointsAndText(int updatePoints);
    /// Spends an amount without comparing it with the total (the total may go below zero).
    void OnInvestPoints(int pointsInvest);
    /// Shows the total on the label in decimal, then raises the total event.
    void UpdatePointUI();

private:
    void ChangePoints(int difference);

    bool m_reportedMissingText = false;
};

}  // namespace battle
