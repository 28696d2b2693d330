#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The game's one random source. Seed it to replay a run exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x6761746577617463ull) : m_engine(seed) {}

    /// Restarts the sequence from `seed`.
    void Seed(std::uint64_t seed) noexcept { m_engine.seed(seed); }

    /// A whole number in [min, max); min when max <= min.
    [[nodiscard]] int Range(int min, int max) noexcept {
        if (max <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
    }
    /// A whole number in [min, max], both ends possible; min when max <= min.
    [[nodiscard]] int RangeInclusive(int min, int max) noexcept {
        if (max <= min) return min;
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
        return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
    }
    /// A float in [min, max], both ends possible.
    [[nodiscard]] float Range(float min, float max) noexcept {
        // 2^24 + 1 evenly spaced steps so that both ends come up.
        constexpr std::uint32_t steps = 1u << 24;
        const auto k = static_cast<std::uint32_t>(Next() % (steps + 1u));
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        return min + (max - min) * t;
    }
    /// A float in [0, 1], both ends possible.
    [[nodiscard]] float Value() noexcept { return Range(0.0f, 1.0f); }
    /// A whole number from 0 to 99, for percent chances.
    [[nodiscard]] int Percent() noexcept { return Range(0, 100); }

private:
    std::uint64_t Next() noexcept { return m_engine(); }

    std::mt19937_64 m_engine;
};

}  // namespace engine
