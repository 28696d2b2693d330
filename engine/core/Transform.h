#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Position, rotation and scale of an object relative to its parent, and the object's place
/// in the hierarchy. Every object has exactly one, as its first component.
class Transform final : public Component {
public:
    [[nodiscard]] const Vector3& LocalPosition() const noexcept { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) noexcept {
        m_localPosition = p;
        Touch();
    }
    [[nodiscard]] const Quaternion& LocalRotation() const noexcept { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q) noexcept {
        m_localRotation = q;
        Touch();
    }
    [[nodiscard]] const Vector3& LocalScale() const noexcept { return m_localScale; }
    void SetLocalScale(const Vector3& s) noexcept {
        m_localScale = s;
        Touch();
    }

    /// World position, composed through every parent.
    [[nodiscard]] Vector3 Position() const noexcept;
    void SetPosition(const Vector3& world) noexcept;
    /// World rotation, composed through every parent.
    [[nodiscard]] Quaternion Rotation() const noexcept;
    void SetRotation(const Quaternion& world) noexcept;
    /// World scale as the product of the local scales (exact without rotated non-uniform parents).
    [[nodiscard]] Vector3 LossyScale() const noexcept;
    /// The z angle of the world rotation in degrees, in (-180, 180].
    [[nodiscard]] float ZAngle() const noexcept { return Rotation().ZDegrees(); }

    /// Moves by `delta`, along the object's own axes when `selfSpace`, else along the world axes.
    void Translate(const Vector3& delta, bool selfSpace = true) noexcept;
    /// A local point of this transform in world space.
    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const noexcept;
    /// A world point in this transform's local space.
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const noexcept;

    /// The parent's transform, or nullptr at the root.
    [[nodiscard]] Transform* Parent() const noexcept;
    /// Moves the object under `parent` (nullptr: to the root of its scene) at the end of the child list.
    /// With `worldPositionStays` the world pose is kept, else the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] std::size_t ChildCount() const noexcept;
    /// The transform of the child at `index`, in child order.
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    [[nodiscard]] std::size_t GetSiblingIndex() const noexcept;
    /// Moves the object to `index` among its siblings (clamped to the last place).
    void SetSiblingIndex(std::size_t index);
    [[nodiscard]] Transform& Root() const noexcept;
    /// Whether this is `other` or one of its descendants.
    [[nodiscard]] bool IsChildOf(const Transform& other) const noexcept;

    /// Taken from one counter shared by every transform whenever this one's position, rotation, scale or
    /// parent is set. A world pose can only have changed when the stamp of the transform or of one of its
    /// parents is above the latest stamp seen before (the physics world reads moved colliders only).
    [[nodiscard]] std::uint64_t ChangeStamp() const noexcept { return m_changeStamp; }
    /// The stamp the last change of any transform took: while it stays the same, nothing moved.
    [[nodiscard]] static std::uint64_t LatestChangeStamp() noexcept { return s_latestChangeStamp; }

private:
    void Touch() noexcept { m_changeStamp = ++s_latestChangeStamp; }

    static inline std::uint64_t s_latestChangeStamp = 0;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::One();
    std::uint64_t m_changeStamp = 0;
};

}  // namespace engine
