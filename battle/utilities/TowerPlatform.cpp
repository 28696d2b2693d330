/*
 * Trigger contacts drive one piece of state, `_towerOnPlatform`: an arrival sets it, a departure
 * clears it, and both then refresh the material. Start refreshes it too, so the pad looks right
 * before the first contact. While the reference is set, further arrivals change nothing.
 */
#include "battle/utilities/TowerPlatform.h"

#include "battle/towers/TowerScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace battle {
namespace {

constexpr const char* kTowerTag = "Tower";

}  // namespace

GW_REGISTER_COMPONENT(TowerPlatform);

void TowerPlatform::Start() {
    _renderer = GetComponent<engine::MeshRenderer>();
    if (!_renderer)
        engine::Log::Error("TowerPlatform: no MeshRenderer on its object, so the pad's look never changes",
                           this);
    ShowLook();
}

void TowerPlatform::OnTriggerEnter(engine::Collider& other) {
    engine::Object& arriving = other.GetObject();
    if (!arriving.CompareTag(kTowerTag) || _towerOnPlatform) return;
    TowerScript* tower = arriving.GetComponent<TowerScript>();
    // Checked before any state changes, so a tagged object without the script leaves the pad free
    // for the next arrival.
    if (tower == nullptr) return;
    _towerOnPlatform = tower;
    tower->towerIsActive = true;
    ShowLook();
    if (engine::ParticleSystem* particles = placeParticleSystem.Get()) particles->Play();
}

void TowerPlatform::OnTriggerExit(engine::Collider& other) {
    if (!other.GetObject().CompareTag(kTowerTag) || !_towerOnPlatform) return;
    _towerOnPlatform->towerIsActive = false;
    _towerOnPlatform = nullptr;
    ShowLook();
}

// Derives the material from `_towerOnPlatform`, so callers must update that reference first.
void TowerPlatform::ShowLook() {
    if (engine::MeshRenderer* renderer = _renderer.Get())
        renderer->material = _towerOnPlatform ? platformIsInUse : platformIsNotInUse;
}

}  // namespace battle
