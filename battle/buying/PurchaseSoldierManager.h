#pragma once

#include <vector>

#include "campaign/SoldierPurchaseObject.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace battle {

/// Keeps a row of world cards in step with a total: a card the total does not cover is greyed with
/// `_deactivatedColor` and cannot be dragged; one it covers is white and can. Nothing in the game runs
/// the check on its own; the level's wiring decides when.
class PurchaseSoldierManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_soldierPurchaseObjects", _soldierPurchaseObjects);
        v("_rectTransformStart", _rectTransformStart);
        v("_objectPositionIntervall", _objectPositionIntervall);
        v("_deactivatedColor", _deactivatedColor);
        v.Method("CheckIfObjectsAreAffordable", &PurchaseSoldierManager::CheckIfObjectsAreAffordable);
    }

    /// Logs "update points", then greys and locks every card whose price is above `points` and whitens
    /// and frees the others, in list order.
    void CheckIfObjectsAreAffordable(int points);

    // Editor fields.
    /// The cards it manages.
    std::vector<engine::Ref<campaign::SoldierPurchaseObject>> _soldierPurchaseObjects;
    /// Where a laid-out row of cards would begin; not read.
    engine::Ref<engine::RectTransform> _rectTransformStart;
    /// The spacing of a laid-out row of cards; not read.
    int _objectPositionIntervall = 200;
    /// The tint of a card the total does not cover.
    engine::Color _deactivatedColor{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace battle
