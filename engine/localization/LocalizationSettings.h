#pragma once

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/localization/Locale.h"

namespace engine {

/// The project's localisation set-up: the locales the game offers, the one whose texts stand in for a
/// missing translation, and the one selected when the game starts.
class LocalizationSettings final : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("availableLocales", availableLocales);
        v("fallbackLocale", fallbackLocale);
        v("startupLocale", startupLocale);
    }

    std::vector<std::shared_ptr<Locale>> availableLocales;
    /// Texts missing for the selected locale come from this one; without it, from nowhere.
    std::shared_ptr<Locale> fallbackLocale;
    /// Selected at start; without it, the fallback locale, else the first available one.
    std::shared_ptr<Locale> startupLocale;
};

}  // namespace engine
