#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ShapeSetting.h"

namespace engine {

class PhysicsWorld;

/// A 2D collider in the XY plane. It takes part in queries and trigger contacts while it is enabled on
/// an active object; the object gives it its layer and tag. Its world shape follows the transform's
/// world position, z rotation and lossy scale at the moment it is read. Its settings (offset, trigger flag,
/// radius, size) may be set at any time.
class Collider : public Component {
public:
    /// Centre of the shape relative to the object, in the object's own (scaled, turned) axes.
    ShapeSetting<Vector2> offset = Vector2{};
    /// A trigger reports enter and exit with every collider it overlaps; two solid colliders report nothing.
    ShapeSetting<bool> isTrigger = false;

    ~Collider() override;

    template <class V>
    void Reflect(V& v) {
        v("offset", offset.Stored());
        v("isTrigger", isTrigger.Stored());
    }

    /// A number taken when the collider was made; queries and contacts order colliders by it.
    [[nodiscard]] std::uint64_t CreationOrder() const noexcept { return m_creationOrder; }
    /// The shape in world space as the transform places it now.
    [[nodiscard]] ColliderShape WorldShape() const noexcept;
    /// Whether the physics world currently knows this collider (enabled on an active, live object).
    [[nodiscard]] bool IsRegistered() const noexcept { return m_world != nullptr; }

    /// Joins the running engine's physics world.
    void OnEnable() final;
    /// Leaves the physics world; the colliders it touched get their exit at once.
    void OnDisable() final;

protected:
    Collider() noexcept;
    /// The shape given the world centre of the collider, the world x axis (unit) and the lossy scale.
    [[nodiscard]] virtual ColliderShape MakeShape(Vector2 centre, Vector2 axisX,
                                                  Vector3 scale) const noexcept = 0;

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_world = nullptr;
    std::size_t m_slot = 0;  // index of this collider's entry in the world
    std::uint64_t m_creationOrder = 0;
};

}  // namespace engine
