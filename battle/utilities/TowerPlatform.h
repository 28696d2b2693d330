#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Collider;
}

namespace battle {

class TowerScript;

/// A placement pad that switches a tower on while the tower stands on it. It works on the trigger
/// contacts of the battle's colliders (the pad or the tower needs a trigger): the first object tagged
/// "Tower" that arrives becomes the pad's tower and is made active; any object tagged "Tower" that
/// leaves makes the pad's tower inactive and frees the pad, even when it was another tower.
class TowerPlatform final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("platformIsInUse", platformIsInUse);
        v("platformIsNotInUse", platformIsNotInUse);
        v("placeParticleSystem", placeParticleSystem);
    }

    /// Finds the mesh renderer on its object and shows whether a tower stands on the pad. Without a
    /// renderer it logs an error; the pad still switches towers, only its look does not change.
    void Start() override;
    /// A tower arriving on a free pad becomes its tower, is made active, and the pad shows it is in use
    /// and plays its particles. An object tagged "Tower" without a TowerScript is not a tower to take.
    void OnTriggerEnter(engine::Collider& other) override;
    /// A tower leaving an occupied pad makes the pad's tower inactive and frees the pad.
    void OnTriggerExit(engine::Collider& other) override;

    /// The tower standing on the pad; absent when none.
    [[nodiscard]] const engine::Ref<TowerScript>& TowerOnPlatform() const noexcept {
        return _towerOnPlatform;
    }

    // Editor fields.
    std::shared_ptr<engine::Material> platformIsInUse;
    std::shared_ptr<engine::Material> platformIsNotInUse;
    engine::Ref<engine::ParticleSystem> placeParticleSystem;

    // Run-time state.
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<TowerScript> _towerOnPlatform;

private:
    void ShowLook();
};

}  // namespace battle
