#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentFiles;

/// Which layers' colliders make trigger contacts with which, and the names the content gives the layers
/// (content/physics.json, see ContentLoader.h). Every pair of layers touches until it is set apart; the
/// relation is symmetric. Queries do not read it: they keep to their own layer masks.
class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    /// Whether colliders on `a` and `b` make contacts; a layer outside 0..31 touches every layer.
    [[nodiscard]] bool Touches(int a, int b) const noexcept;
    /// Sets whether `a` and `b` make contacts (both ways); layers outside 0..31 are left as they are.
    void SetTouches(int a, int b, bool touch) noexcept;
    /// The layers `layer` touches, bit n for layer n (all for a layer outside 0..31).
    [[nodiscard]] std::uint32_t TouchedBy(int layer) const noexcept;

    /// The layer's name; "" when the content names it not (or outside 0..31).
    [[nodiscard]] const std::string& Name(int layer) const noexcept;
    /// Names a layer 0..31 (others are ignored).
    void SetName(int layer, std::string name);
    /// The number of the layer with this name, or nullopt.
    [[nodiscard]] std::optional<int> Find(std::string_view name) const noexcept;

    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<std::uint32_t, kLayers> m_rows = AllTouch();
    std::array<std::string, kLayers> m_names;

    static constexpr std::array<std::uint32_t, kLayers> AllTouch() noexcept {
        std::array<std::uint32_t, kLayers> rows{};
        for (std::uint32_t& row : rows) row = 0xFFFFFFFFu;
        return rows;
    }
};

/// Reads `physics.json` of `files` into `matrix`. A missing file leaves every pair touching. Returns the
/// error (naming the file and the JSON path), or nullopt when the matrix was read; `matrix` is left as it
/// was on an error.
[[nodiscard]] std::optional<std::string> ReadLayerMatrix(const ContentFiles& files, LayerMatrix& matrix);

}  // namespace engine
