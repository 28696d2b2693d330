#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

/// Whole-number arithmetic that stops at the ends of an int instead of wrapping round: health, points,
/// counts and damage can be pushed past what an int holds by stacked bonuses, and must never flip sign.

/// `value` held within the range of an int.
[[nodiscard]] constexpr int SaturatedInt(std::int64_t value) noexcept {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : (value > highest ? highest : value));
}

/// a + b held within the range of an int.
[[nodiscard]] constexpr int SaturatedAdd(int a, std::int64_t b) noexcept {
    // b is at most 2^63 - 1 in size and a at most 2^31, so the sum needs care only at the very ends.
    if (b > std::numeric_limits<int>::max() - static_cast<std::int64_t>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::max();
    if (b < static_cast<std::int64_t>(std::numeric_limits<int>::min()) - std::numeric_limits<int>::max())
        return std::numeric_limits<int>::min();
    return SaturatedInt(static_cast<std::int64_t>(a) + b);
}

/// a × b held within the range of an int.
[[nodiscard]] constexpr int SaturatedMultiply(int a, int b) noexcept {
    return SaturatedInt(static_cast<std::int64_t>(a) * b);
}

/// `value` truncated toward zero and held within the range of an int; not a number gives 0.
[[nodiscard]] inline int SaturatedTruncate(float value) noexcept {
    if (std::isnan(value)) return 0;
    constexpr float kTwoTo31 = 2147483648.0f;  // the first float past the largest int
    if (value >= kTwoTo31) return std::numeric_limits<int>::max();
    if (value <= -kTwoTo31) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace engine
