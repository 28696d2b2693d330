/*
 * Each time the component is enabled, it refreshes the label first and then logs its reference and
 * the localisation service's view of the main menu table, so one run shows both sides of the
 * set-up.
 */
#include "VeskEngine/Localization/LocalizationInitializer.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationService.h"

namespace VeskEngine::Localization {

void LocalizationInitializer::OnEnable() {
    if (!localizedLabel) return;
    localizedLabel->RefreshString();
    engine::Log::Info(localizedLabel->StringReference.ToString(), this);
    engine::LocalizationService& service = engine::Localization();
    engine::Log::Info(service.GetLocalizedString("MainMenuTable", "button-start"), this);
    const engine::StringTable* table = service.GetTable("MainMenuTable");
    // A null table is replaced by a fixed text, so the log still gets its third line.
    engine::Log::Info(table != nullptr ? table->ToString() : std::string("MainMenuTable (missing)"), this);
}

GW_REGISTER_COMPONENT(LocalizationInitializer);

}  // namespace VeskEngine::Localization
