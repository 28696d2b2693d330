/*
 * Ties the panel object's activation to map input: activating it switches the camera controls off
 * and raises the flag that MapUIElement checks, deactivating it reverses both.
 */
#include "campaign/LevelSelectionScreen.h"

#include "campaign/LevelSelectionLogic.h"
#include "engine/content/Reflect.h"
#include "engine/core/Object.h"

namespace campaign {

GW_REGISTER_COMPONENT(LevelSelectionScreen);

frontend::CameraControls* LevelSelectionScreen::Controls() const noexcept {
    // The panel's own reference wins; the shared instance is the fallback and may be null too, so
    // callers test the result.
    if (frontend::CameraControls* controls = _cameraControls.Get()) return controls;
    return frontend::CameraControls::Instance.Get();
}

void LevelSelectionScreen::OnEnable() {
    if (frontend::CameraControls* controls = Controls()) controls->SetEnabled(false);
    IsRestrictingMovementOnMap = true;
}

void LevelSelectionScreen::OnDisable() {
    // When the map is torn down the camera may be gone before the panel: then there is nothing to switch.
    if (frontend::CameraControls* controls = Controls()) controls->SetEnabled(true);
    IsRestrictingMovementOnMap = false;
}

void LevelSelectionScreen::OnValidate() {
    LevelSelectionLogic* logic = _levelSelectionLogic.Get();
    if (logic == nullptr) return;
    // Copied even when empty, so an unset button here also empties the controller's field.
    logic->LevelSelectionScreen = this;
    logic->BtnStartNomralMode = m_btnStartNormalMode;
    logic->BtnStartHardMode = m_btnStartHardMode;
}

void LevelSelectionScreen::OnDisableMenu() {
    // Deactivation leads to OnDisable, which gives the camera back.
    GetObject().SetActive(false);
}

}  // namespace campaign
