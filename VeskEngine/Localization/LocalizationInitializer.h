#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/localization/LocalizedLabel.h"

namespace VeskEngine::Localization {

/// A diagnostic for localisation set-up: when enabled it refreshes one label and writes to the log the
/// label's reference, the main menu's start-button text for the selected language and that table.
class LocalizationInitializer final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("localizedLabel", localizedLabel);
    }

    /// The label to refresh; without it the component does nothing.
    engine::Ref<engine::LocalizedLabel> localizedLabel;

    /// Refreshes the label and logs its reference, the start-button text and the main menu table.
    void OnEnable() override;
};

}  // namespace VeskEngine::Localization
