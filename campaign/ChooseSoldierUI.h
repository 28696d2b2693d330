#pragma once

#include <memory>
#include <vector>

#include "battledata/SoldierTypeObject.h"
#include "campaign/ButtonDragAndDrop.h"
#include "campaign/SoldierPurchaseObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace campaign {

/// The pre-level soldier pick inside the level panel: every time it is shown it throws away the cards of
/// the last showing (taking the placed ones off the pick count) and builds one card at home for every
/// listed type, fewest needed stars first. The cards' containers place them (a layout group each).
class ChooseSoldierUI final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_list", _list);
        v("_soldierPurchaseObject", _soldierPurchaseObject);
        v("_parentTransform", _parentTransform);
        v("_parentPlacementTransform", _parentPlacementTransform);
        v("_placementCanvas", _placementCanvas);
        v("bottomPadding", bottomPadding);
        v("_soldierPurchaseObjectList", _soldierPurchaseObjectList);
        v.Method("ActivateSoldiers", &ChooseSoldierUI::ActivateSoldiers);
        v.Method("DeactivateAllUIUnderThreshold", &ChooseSoldierUI::DeactivateAllUIUnderThreshold);
        v.Method("GetAllSoldierTypeObjects", &ChooseSoldierUI::GetAllSoldierTypeObjects);
    }

    /// Rebuilds the cards each time the panel is shown, then has the progression manager check the count.
    void OnEnable() override;

    /// Lets every card at home be picked up (when its stars allow) or not.
    void ActivateSoldiers(bool activate);
    /// Passes the stars on to every card's lock overlay.
    void DeactivateAllUIUnderThreshold(int starsCount);
    /// Does nothing.
    void GetAllSoldierTypeObjects() {}

    /// The handles of the cards built at the last showing, in build order.
    [[nodiscard]] const std::vector<engine::Ref<ButtonDragAndDrop>>& SoldierButtonList() const noexcept {
        return _soldierButtonList;
    }

    // Editor fields.
    /// The candidate types; sorted in place by needed stars at every showing.
    std::vector<std::shared_ptr<battle::SoldierTypeObject>> _list;
    /// The card template.
    engine::Ref<SoldierPurchaseObject> _soldierPurchaseObject;
    /// Home: the cards not placed.
    engine::Ref<engine::Transform> _parentTransform;
    /// The placement area: the placed cards.
    engine::Ref<engine::Transform> _parentPlacementTransform;
    /// Handed to each card's handle.
    engine::Ref<engine::Canvas> _placementCanvas;
    int bottomPadding = 200;                                                     ///< not read
    std::vector<engine::Ref<SoldierPurchaseObject>> _soldierPurchaseObjectList;  ///< not read

private:
    std::vector<engine::Ref<ButtonDragAndDrop>> _soldierButtonList;
};

}  // namespace campaign
