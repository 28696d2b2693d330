#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

/// One language the game offers: its identifier code ("en", "de") and the name it shows for itself
/// ("English", "Deutsch"). Locale assets are named by their codes, so that a locale handed around as an
/// asset finds its match among the available locales.
class Locale final : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("code", code);
        v("displayName", displayName);
    }

    /// An empty code takes the asset's name.
    void OnValidate() override {
        if (code.empty()) code = Name();
    }

    /// The identifier code, or the asset's name when no code is set.
    [[nodiscard]] const std::string& Code() const noexcept { return code.empty() ? Name() : code; }
    /// The display name, or the code when no display name is set.
    [[nodiscard]] const std::string& DisplayText() const noexcept {
        return displayName.empty() ? Code() : displayName;
    }

    std::string code;
    std::string displayName;
};

}  // namespace engine
