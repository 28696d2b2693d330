#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/localization/Locale.h"

namespace VeskEngine::Localization {

/// Switches the game's language when told to: from a scene-wired button with a locale asset, or from the
/// localisation service's own change of the selected locale while this component is enabled.
class LocaleManager final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Method("SetLocale", &LocaleManager::SetLocale);
    }

    /// Logs "Change language " and the locale's display text, then selects the available locale whose
    /// code is the asset's name. Without a locale it only logs.
    void SetLocale(std::shared_ptr<engine::Locale> localeCode);

    /// Follows the service's changes of the selected locale.
    void OnEnable() override;
    /// Stops following them.
    void OnDisable() override;

private:
    bool m_selecting = false;  // a selection of its own is under way
};

}  // namespace VeskEngine::Localization
