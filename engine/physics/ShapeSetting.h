#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// Every write to any collider's shape settings, so that the physics world can tell at a glance that no
// collider changed its size, offset or trigger flag since it last read them.
inline std::uint64_t g_colliderShapeEdits = 0;
}  // namespace detail

/// How many times any collider's radius, size, offset or trigger flag was set; it only grows.
[[nodiscard]] inline std::uint64_t ColliderShapeEdits() noexcept {
    return detail::g_colliderShapeEdits;
}

/// A collider setting that reads and writes like a plain T. Game code may set it at any time; every write
/// is counted (ColliderShapeEdits), so that queries between two contact passes see the new shape
/// without rereading every collider when nothing was set.
template <class T>
class ShapeSetting {
public:
    constexpr ShapeSetting(const T& value) noexcept : m_value(value) {}  // NOLINT: it stands for a T
    ShapeSetting(const ShapeSetting& other) noexcept : m_value(other.m_value) {}
    ShapeSetting& operator=(const ShapeSetting& other) noexcept { return *this = other.m_value; }
    ShapeSetting& operator=(const T& value) noexcept {
        m_value = value;
        ++detail::g_colliderShapeEdits;
        return *this;
    }

    constexpr operator const T&() const noexcept { return m_value; }  // NOLINT: reads like a T
    /// The value.
    [[nodiscard]] constexpr const T& Get() const noexcept { return m_value; }
    /// Members of the value (`size->x`).
    constexpr const T* operator->() const noexcept { return &m_value; }

    /// The value itself, uncounted: for the content loader and the template copier, which fill colliders
    /// before any physics world knows them.
    [[nodiscard]] T& Stored() noexcept { return m_value; }

private:
    T m_value;
};

}  // namespace engine
