#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

namespace battle {

/// Turns its object in the plane towards a target: a temporary one while it is set and present, else
/// the default one. The turn eases towards the goal by `rotationSpeed` × frame time of the remaining way.
class LookAtTarget final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("Target", Target);
        v("rotationSpeed", rotationSpeed);
    }

    /// Eases the rotation towards the goal and tells listeners when it has reached it.
    void Update() override;

    /// Takes `interimTarget` as the temporary target until that unit dies. Ignored while a temporary
    /// target is set and present, and for an object that cannot tell its death (not a unit).
    void SetInterimTarget(engine::Ref<engine::Object> interimTarget);
    /// Drops the temporary target and stops listening for its death.
    void SwitchBackToDefaultTarget();
    /// The temporary target; absent when none is set or it is gone.
    [[nodiscard]] const engine::Ref<engine::Object>& InterimTarget() const noexcept { return _interimTarget; }

    /// Raised in every frame in which the rotation has reached its goal.
    engine::Signal<> onRotationFinished;

    // Editor fields.
    /// The default look target: lane points for enemies, the current enemy for towers.
    engine::Ref<engine::Transform> Target;
    float rotationSpeed = 5.0f;  ///< easing rate of the turn, per second

    // Run-time state.
    engine::Quaternion desiredRotation = engine::Quaternion::Identity();
    float angle = 0.0f;  ///< direction to the target, in degrees, last used for the goal

private:
    engine::Ref<engine::Object> _interimTarget;
    engine::Ref<engine::Component> m_interimTargetUnit;  // the component whose death ends the interim target
};

/// The normalised linear interpolation from `from` to `to` by `t` along the shorter arc.
[[nodiscard]] engine::Quaternion Nlerp(const engine::Quaternion& from, const engine::Quaternion& to,
                                       float t) noexcept;
/// The angle in degrees between two rotations; 0 when they are all but equal (|dot| above 0.999999).
[[nodiscard]] float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) noexcept;

}  // namespace battle
