/*
 * Turns pointer callbacks on a marker into event lists and a call to the map controller. The
 * hover, exit and press handlers first ask CheckIfElementCannotBeUsed, which reads the
 * controller's panel flag and row state afresh, so the marker keeps no copy of its lock state.
 * _isHovering carries over between callbacks and pairs an enter list with at most one exit list.
 */
#include "campaign/MapUIElement.h"

#include <cstddef>
#include <string>

#include "VeskEngine/Events/Utility.h"
#include "campaign/LevelSelectionLogic.h"
#include "campaign/LevelSelectionScreen.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace campaign {

GW_REGISTER_COMPONENT(MapUIElement);

bool MapUIElement::CheckIfElementCannotBeUsed() const {
    const LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get();
    if (logic == nullptr) return true;
    const campaign::LevelSelectionScreen* panel = logic->LevelSelectionScreen.Get();
    // An empty panel reference does not block the marker; the level's lock alone then decides.
    if (panel != nullptr && panel->IsRestrictingMovementOnMap) return true;
    return !logic->IsLevelUnlocked(_levelNumber);
}

void MapUIElement::Start() {
    // Start follows every wake of the map, so the controller has its rows by now.
    const LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get();
    if (logic == nullptr) return;
    // Numbers below 1 are caught first, so a negative one never reaches the unsigned cast. With 5
    // rows, 1 to 4 pass; 0 fails because row 0 is a placeholder.
    if (_levelNumber < 1 || static_cast<std::size_t>(_levelNumber) >= logic->levelList.size())
        engine::Log::Error("MapUIElement: _levelNumber " + std::to_string(_levelNumber) +
                               " names no level of the map's levelList (levels 1 to " +
                               std::to_string(static_cast<int>(logic->levelList.size()) - 1) +
                               "), so this marker never opens a level",
                           this);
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
    // Cleared before the panel opens: while it is shown OnMouseExit returns early, and a flag left
    // true would suppress the enter list at the next hover.
    _isHovering = false;
    VeskEngine::Events::Utility::Emit(&GetTransform(), _clickedEvents);
    // The clicked list may have ended the map (a scene load is only pending then, the controller lives).
    if (LevelSelectionLogic* logic = LevelSelectionLogic::Instance.Get()) logic->ClickOnLevel(_levelNumber);
}

}  // namespace campaign
