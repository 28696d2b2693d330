#pragma once

#include <string>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"

namespace engine {
class Collider;
}

namespace battle {

/// The projectile of towers and shooting enemies. The shooter creates it from a template and arms it
/// once; it then chases its target in the plane, turning towards it, and hurts the first enemy, tower or
/// (when allowed) obstacle it touches, with an optional area hit around the impact. It never hurts
/// anything that carries its shooter's tag.
class BulletScript : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_bulletDamage", _bulletDamage);
        v("_speed", _speed);
        v("_shootingTransform", _shootingTransform);
        v("rotationSpeed", rotationSpeed);
        v("_senderTag", _senderTag);
        v("CanHitObstacles", CanHitObstacles);
        v("_liDestroyEvents", _liDestroyEvents);
        v("_areaDamage", _areaDamage);
        v("_shootingDistance", _shootingDistance);
    }

    /// Arms the bullet: damage, area radius, target, the shooter's tag, range and whether obstacles may
    /// be hit; records the current position as the start and starts the flight (its first step runs now).
    void ShootAtEnemyToPoint(int damage, float areaDamage, engine::Ref<engine::Transform> target,
                             std::string senderTag, float shootingDistance, bool canHitObstacles);

    /// Impact: hurts what it touched (and the area around it), reports the impact and destroys itself.
    void OnTriggerEnter(engine::Collider& other) override;

    /// The damage of each hit.
    [[nodiscard]] int BulletDamage() const noexcept { return _bulletDamage; }

    /// Raised on impact with the position of the object hit.
    engine::Signal<engine::Vector3> OnDestroyAt;

    // Editor fields.
    int _bulletDamage = 2;
    float _speed = 1.0f;  ///< distance per second of game time
    engine::Ref<engine::Transform> _shootingTransform;
    float rotationSpeed = 1.0f;
    std::string _senderTag;
    bool CanHitObstacles = false;
    /// Run on impact with the bullet's transform as emitter.
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _liDestroyEvents;
    float _areaDamage = 0.5f;  ///< radius of the area hit; 0 is no area hit
    float _shootingDistance = 0.0f;

    // Run-time state.
    engine::Quaternion desiredRotation = engine::Quaternion::Identity();
    float angle = 0.0f;  ///< degrees
    engine::Vector3 _startPosition;

private:
    engine::Routine LerpToEndPos();

    engine::RoutineHandle m_flight;
    bool m_impacted = false;
};

}  // namespace battle
