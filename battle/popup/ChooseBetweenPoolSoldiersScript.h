#pragma once

#include <memory>
#include <vector>

#include "battle/pool/PoolScript.h"
#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace battle {

class ActivateWithPoolFigureScript;
class BaseUnit;
class ClickAblePoolSoldier;

/// The soldier chooser popup: one screen-space panel per level that opens at a figure. On an empty
/// figure it offers one button per accepted soldier type waiting in the pool; on an occupied figure it
/// shows a hold-to-remove button, up to three level pips and, when possible, an upgrade button. It closes
/// when a choice is made, when the soldier is removed or dies, when the pointer is released over nothing
/// (armed one second after a type choice opens), when no figure is under a released pointer and when a
/// menu panel opens.
///
/// Each opening shows only the buttons it uses: buttons left from an earlier opening at another figure are
/// hidden, so none of them can act on the old figure.
class ChooseBetweenPoolSoldiersScript final : public engine::Component {
public:
    /// One choose button: the button (its object carries a ChooseButtonScript) and its soldier picture.
    struct SoldierChooser {
        engine::Ref<engine::Button> ChooseButton;
        engine::Ref<ClickAblePoolSoldier> clickAblePoolSoldier;

        template <class V>
        void Reflect(V& v) {
            v("ChooseButton", ChooseButton);
            v("clickAblePoolSoldier", clickAblePoolSoldier);
        }
    };

    template <class V>
    void Reflect(V& v) {
        v("_activateWithPoolFigureScript", _activateWithPoolFigureScript);
        v("_removeButton", _removeButton);
        v("_removeHoldFillImage", _removeHoldFillImage);
        v("_holdDuration", _holdDuration);
        v("_goLevel1", _goLevel1);
        v("_goLevel2", _goLevel2);
        v("_goLevel3", _goLevel3);
        v("m_colorUnlocked", m_colorUnlocked);
        v("m_notUnlocked", m_notUnlocked);
        v("_soldierChoosers", _soldierChoosers);
        v("checkForClick", checkForClick);
        v.Method("OnRemovePointerDown", &ChooseBetweenPoolSoldiersScript::OnRemovePointerDown);
        v.Method("OnRemovePointerUp", &ChooseBetweenPoolSoldiersScript::OnRemovePointerUp);
        v.Method("DisableAll", &ChooseBetweenPoolSoldiersScript::DisableAll);
        v.Method("StartCheckAfterSec", &ChooseBetweenPoolSoldiersScript::StartCheckAfterSec);
    }

    // Hooks.
    /// Closed: hides the choose buttons, the remove button and the pips, empties the hold fill and
    /// removes the listeners added to the remove button's click at run time.
    void Awake() override;
    /// The outside release (once armed) and the hold of the remove button, in game time.
    void Update() override;

    /// Type choice on an empty figure: one button per type, in list order (types beyond the buttons get
    /// none), each stationing its type; plays SHOW and arms the outside release one second of game time
    /// later.
    void SendListToChoose(const std::vector<std::shared_ptr<SoldierTypeObject>>& soldierTypeObjects,
                          ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform);
    /// Upgrade choice on an occupied figure: one button per option, stationing the option's next level
    /// and taking the level-1 soldier of the stationed chain from the pool. Nothing happens for a dead or
    /// absent unit. Disarms the outside release; no sound.
    void SendListToChoose(
        const std::vector<PoolScript::SoldierObjectReplaceClass>& soldierObjectReplaceStructs,
        ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform, BaseUnit* baseUnit);
    /// The hold-to-remove button and the level pips of `baseUnit`'s type; nothing for a dead or absent unit
    /// or without a popup point. The popup closes when that unit dies while it shows.
    void OnShowRemoveButton(ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform,
                            BaseUnit* baseUnit);
    /// Remembers the figure and moves the popup to the screen point where the main camera sees
    /// `uiTransform`'s world position.
    void SetUIToPosition(ActivateWithPoolFigureScript* figure, engine::Transform* uiTransform);
    /// The remove button is pressed: the hold starts from 0.
    void OnRemovePointerDown();
    /// The remove button is let go: the hold stops and its time and fill go back to 0.
    void OnRemovePointerUp();
    /// Closes the popup: hides the stationed unit's range circle, every choose button (dropping the
    /// listeners added to their clicks at run time), the remove button and the pips, and plays HIDE when
    /// there is an audio service. The arming, the figure and the unit are kept.
    void DisableAll();
    /// Arms the outside release one second of game time from now (a running arming starts over).
    void StartCheckAfterSec();

    /// The figure the popup was last opened for; absent before the first opening or once it is gone.
    [[nodiscard]] ActivateWithPoolFigureScript* Figure() const noexcept;

    // Editor fields.
    /// The figure the popup was last opened for.
    engine::Ref<ActivateWithPoolFigureScript> _activateWithPoolFigureScript;
    /// The hold-to-remove button; its pointer-down and pointer-up are wired in content to
    /// OnRemovePointerDown and OnRemovePointerUp.
    engine::Ref<engine::Button> _removeButton;
    /// Shows the hold's progress; optional.
    engine::Ref<engine::Image> _removeHoldFillImage;
    /// Seconds of game time the remove button must be held.
    float _holdDuration = 1.0f;
    /// The level pips, each an object with a UI image.
    engine::Ref<engine::Object> _goLevel1;
    engine::Ref<engine::Object> _goLevel2;
    engine::Ref<engine::Object> _goLevel3;
    /// Pip colour of a reached level and of a level not reached.
    engine::Color m_colorUnlocked;
    engine::Color m_notUnlocked;
    /// The choose buttons, in order.
    std::vector<SoldierChooser> _soldierChoosers;
    /// Releases over nothing close the popup.
    bool checkForClick = false;

    // State.
    /// The unit the remove button acts on.
    engine::Ref<BaseUnit> _curBaseUnit;
    /// The remove button is held.
    bool _isHoldingRemove = false;
    /// Seconds of game time it has been held.
    float _currentHoldTime = 0.0f;

private:
    engine::Routine CheckAfterSec();
    void SetHoldFill(float fill);
    void ShowRemoveButton(bool show);
    void HideChooseButtonsFrom(std::size_t first);
    void ShowChooseButton(std::size_t index, const std::shared_ptr<SoldierTypeObject>& picture);
    void WatchUnit(BaseUnit* unit);
    void StopWatchingUnit();
    void OnWatchedUnitDied();
    [[nodiscard]] engine::Object* Pip(int level) const noexcept;

    engine::RoutineHandle m_arming;
    engine::Ref<BaseUnit> m_watchedUnit;  // the unit whose death closes the remove button
};

}  // namespace battle
