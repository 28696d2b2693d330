/*
 * Places colliders in world space and ties them to the physics world. WorldShape turns the
 * transform into a centre, an x axis and a scale, and the circle or box override of MakeShape
 * makes the final shape from these. Enabling registers the collider; disabling and destruction
 * take it out again through m_world, which the world itself sets and clears.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The world x axis of a rotation, flattened onto the plane. Most objects are not turned at all.
Vector2 PlaneAxisX(const Quaternion& q) noexcept {
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return {1.0f, 0.0f};
    const Vector3 axis = q.Rotate(Vector3{1.0f, 0.0f, 0.0f});
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    // An x axis pointing straight along z, as after a quarter turn about y, leaves nothing to
    // normalise in the plane, so the shape counts as unturned.
    return length > 1e-6f ? Vector2{axis.x / length, axis.y / length} : Vector2{1.0f, 0.0f};
}

}  // namespace

Collider::Collider() noexcept : m_creationOrder(NextSequence()) {}

Collider::~Collider() {
    // Forget delivers no exits, unlike Unregister in OnDisable: the derived part of this object is
    // already destroyed here.
    if (m_world != nullptr) m_world->Forget(*this);
}

ColliderShape Collider::WorldShape() const noexcept {
    const Transform& t = GetTransform();
    // Most colliders sit on root objects, whose world pose is their local one.
    const bool root = t.Parent() == nullptr;
    const Vector3 position = root ? t.LocalPosition() : t.Position();
    const Vector3 scale = root ? t.LocalScale() : t.LossyScale();
    const Vector2 axisX = PlaneAxisX(root ? t.LocalRotation() : t.Rotation());
    Vector2 centre = position.XY();
    if (offset->x != 0.0f || offset->y != 0.0f) {
        // Scale first, then turn: offset (1, 0) with scale (2, 1) and axisX (0, 1) moves the
        // centre by (0, 2).
        const Vector2 o{offset->x * scale.x, offset->y * scale.y};
        centre += Vector2{axisX.x * o.x - axisX.y * o.y, axisX.y * o.x + axisX.x * o.y};
    }
    return MakeShape(centre, axisX, scale);
}

void Collider::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->GetService<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (m_world != nullptr) m_world->Unregister(*this);
}

float CircleCollider::WorldRadius() const noexcept {
    const Vector3 scale = GetTransform().LossyScale();
    // Must stay the same formula as in MakeShape below, or the reported radius would differ from
    // the tested one.
    return std::max(radius.Get(), 0.0f) * std::max(std::abs(scale.x), std::abs(scale.y));
}

ColliderShape CircleCollider::MakeShape(Vector2 centre, Vector2 /*axisX*/, Vector3 scale) const noexcept {
    return ColliderShape::Circle(
        centre, std::max(radius.Get(), 0.0f) * std::max(std::abs(scale.x), std::abs(scale.y)));
}

ColliderShape BoxCollider::MakeShape(Vector2 centre, Vector2 axisX, Vector3 scale) const noexcept {
    return ColliderShape::Box(
        centre, {std::abs(size->x * scale.x) * 0.5f, std::abs(size->y * scale.y) * 0.5f}, axisX);
}

}  // namespace engine
