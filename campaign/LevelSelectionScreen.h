#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "frontend/CameraControls.h"

namespace campaign {

class LevelSelectionLogic;

/// The level panel of the map: a level's story, its soldier pick and the two start buttons. While it is
/// shown the map camera does not pan and the level markers ignore the pointer.
///
/// Showing and hiding are the panel object's activation: when it becomes active the camera controls are
/// switched off and IsRestrictingMovementOnMap becomes true; when it becomes inactive (hidden, or torn
/// down with the scene) the controls are switched on again if they still exist and the flag is false.
///
/// The panel's start buttons are the ones the map controller wires. When content is loaded, the panel
/// copies itself and its buttons into `_levelSelectionLogic` (when that is set), as its editor did
/// whenever the panel was edited; at run time it does nothing of the kind.
class LevelSelectionScreen final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_levelSelectionLogic", _levelSelectionLogic);
        v("m_btnStartNormalMode", m_btnStartNormalMode);
        v("m_btnStartHardMode", m_btnStartHardMode);
        v("_cameraControls", _cameraControls);
        v.Method("OnDisableMenu", &LevelSelectionScreen::OnDisableMenu);
    }

    /// The panel is shown: the map camera stops panning and the markers stop taking the pointer.
    void OnEnable() override;
    /// The panel is hidden: the camera pans again (when it still exists).
    void OnDisable() override;
    /// Copies this panel and its start buttons into the controller it names.
    void OnValidate() override;

    /// Hides the panel. The start buttons keep their wiring.
    void OnDisableMenu();

    // Editor fields.
    /// The map controller.
    engine::Ref<LevelSelectionLogic> _levelSelectionLogic;
    engine::Ref<engine::Button> m_btnStartNormalMode;
    engine::Ref<engine::Button> m_btnStartHardMode;
    /// The map camera's controls; when empty, the main camera's controls (CameraControls::Instance).
    engine::Ref<frontend::CameraControls> _cameraControls;

    /// True exactly while the panel is shown.
    bool IsRestrictingMovementOnMap = false;

private:
    [[nodiscard]] frontend::CameraControls* Controls() const noexcept;
};

}  // namespace campaign
