#include "campaign/MapUIElement.h"

#include "VeskEngine/Events/Utility.h"
#include "campaign/LevelSelectionLogic.h"
#include "campaign/LevelSelectionScreen.h"
#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_COMPONENT(MapUIElement);

bool MapUIElement::CheckIfElementCannotBeUsed() const {
    const LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get();
    if (logic == nullptr) return true;
    const campaign::LevelSelectionScreen* panel = logic->LevelSelectionScreen.Get();
    if (panel != nullptr && panel->IsRestrictingMovementOnMap) return true;
    return !logic->IsLevelUnlocked(_levelNumber);
}

void MapUIElement::OnMouseOver() {
    if (CheckIfElementCannotBeUsed() || _isHovering) return;
    _isHovering = true;
    VeskEngine::Events::Utility::Emit(&GetTransform(), _enterHoverEvents);
}

void MapUIElement::OnMouseExit() {
    if (CheckIfElementCannotBeUsed() || !_isHovering) return;
    _isHovering = false;
    VeskEngine::Events::Utility::Emit(&GetTransform(), _exitHoverEvents);
}

void MapUIElement::OnMouseDown() {
    if (CheckIfElementCannotBeUsed()) return;
    _isHovering = false;
    VeskEngine::Events::Utility::Emit(&GetTransform(), _clickedEvents);
    // The clicked list may have ended the map (a scene load is only pending then, the controller lives).
    if (LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get()) logic->ClickOnLevel(_levelNumber);
}

}  // namespace campaign
