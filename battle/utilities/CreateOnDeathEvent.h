#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace battle {

class BulletScript;

/// Leaves an impact effect where its bullet hit: when the bullet's object goes after a hit, a copy of
/// `_templateToCreate` appears at the recorded impact position, at the root of the scene, and removes
/// itself `_destroyAfterSec` seconds of game time later.
///
/// Only a hit records a position. A bullet that goes without hitting anything (out of range, target
/// gone) or with its scene leaves no effect, rather than one at the world's origin.
class CreateOnDeathEvent final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_templateToCreate", _templateToCreate);
        v("_destroyAfterSec", _destroyAfterSec);
    }

    /// Finds the bullet on its object and listens for its impacts. Without a bullet it logs an error and
    /// never leaves an effect.
    void Start() override;
    /// Creates the effect at the impact position when a hit was recorded.
    void OnDestroy() override;

    /// Records `position` as where the bullet hit.
    void SetDestroyTransform(engine::Vector3 position);

    /// Whether a hit was recorded.
    [[nodiscard]] bool HasImpact() const noexcept { return m_hasImpact; }

    // Editor fields.
    engine::Ref<engine::Object> _templateToCreate;  ///< the impact effect
    float _destroyAfterSec = 0.4f;                  ///< lifetime of the effect, seconds of game time

    // Run-time state.
    engine::Vector3 createPosition;
    engine::Ref<BulletScript> _bulletScript;

private:
    bool m_hasImpact = false;
};

}  // namespace battle
