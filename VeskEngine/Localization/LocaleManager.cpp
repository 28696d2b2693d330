#include "VeskEngine/Localization/LocaleManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationService.h"

namespace VeskEngine::Localization {

void LocaleManager::OnEnable() {
    engine::Localization().OnSelectedLocaleChanged.Subscribe(this, &LocaleManager::SetLocale);
}

void LocaleManager::OnDisable() {
    if (engine::Engine* running = engine::Engine::Current())
        if (auto* service = running->FindService<engine::LocalizationService>())
            service->OnSelectedLocaleChanged.Unsubscribe(this, &LocaleManager::SetLocale);
}

void LocaleManager::SetLocale(std::shared_ptr<engine::Locale> localeCode) {
    engine::Log::Info("Change language " + (localeCode ? localeCode->DisplayText() : std::string()), this);
    if (!localeCode) return;
    // The service does not announce a locale that is already selected, so the change this causes comes
    // back here once and stops.
    (void)engine::Localization().SelectLocale(localeCode->Name());
}

GW_REGISTER_COMPONENT(LocaleManager);

}  // namespace VeskEngine::Localization
