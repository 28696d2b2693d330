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
    // back here once and stops there: it is not followed again, or two locale assets whose codes name each
    // other would hand the choice back and forth for ever.
    if (m_selecting) return;
    m_selecting = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_selecting};
    (void)engine::Localization().SelectLocale(localeCode->Name());
}

GW_REGISTER_COMPONENT(LocaleManager);

}  // namespace VeskEngine::Localization
