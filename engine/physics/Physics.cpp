/*
 * Forwards both static queries to the PhysicsWorld service of the engine that Engine::Get returns,
 * passing centre, radius, point and mask on unchanged.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<Collider*> Physics::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    return Engine::Get().GetService<PhysicsWorld>().OverlapCircle(centre, radius, mask);
}

std::vector<Collider*> Physics::OverlapPoint(Vector2 point, LayerMask mask) {
    return Engine::Get().GetService<PhysicsWorld>().OverlapPoint(point, mask);
}

}  // namespace engine
