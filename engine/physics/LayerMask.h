#pragma once

#include <cstdint>

namespace engine {

/// A set of layers (bit n = layer n) that a query or the world pointer looks at.
struct LayerMask {
    std::uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t value) : bits(value) {}  // NOLINT: masks are written as plain bits

    /// The mask holding only `layer`; empty for a layer outside 0..31.
    [[nodiscard]] static constexpr LayerMask Of(int layer) noexcept {
        return layer >= 0 && layer < 32 ? LayerMask(std::uint32_t{1} << layer) : LayerMask();
    }
    /// Whether `layer` is in the mask; a layer outside 0..31 never is.
    [[nodiscard]] constexpr bool Contains(int layer) const noexcept {
        return layer >= 0 && layer < 32 && (bits & (std::uint32_t{1} << layer)) != 0;
    }
    /// The layers of both masks.
    constexpr LayerMask operator|(LayerMask other) const noexcept { return LayerMask(bits | other.bits); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
