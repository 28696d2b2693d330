#include "frontend/GameSettingsManager.h"

#include <algorithm>
#include <optional>

#include "engine/content/PrintableText.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizationService.h"
#include "engine/prefs/PrefsService.h"

namespace frontend {

GW_REGISTER_COMPONENT(GameSettingsManager);

namespace {

// The running game's preference store, or nullptr when none is open (a tool, a bare test engine).
engine::PreferenceStore* OpenStore() {
    engine::Engine* running = engine::Engine::Current();
    auto* prefs = running != nullptr ? running->FindService<engine::PrefsService>() : nullptr;
    return prefs != nullptr && prefs->IsOpen() ? &prefs->Store() : nullptr;
}

}  // namespace

void GameSettingsManager::Awake() {
    if (!Instance.Claim(*this)) {
        // The settings of an earlier scene go on. This copy carries no scene references to hand over:
        // its shake is a shared asset and the dropdowns find the settings through Instance.
        engine::Destroy(GetObject());
        return;
    }
    engine::Engine::Get().DontDestroyOnLoad(GetObject());
    RestoreKeptLanguage();
    engine::Localization().OnSelectedLocaleChanged.Subscribe(this, &GameSettingsManager::OnLocaleChanged);
}

void GameSettingsManager::Start() {
    // The language it starts with is the kept one or the scene's default. Only a kept entry is written
    // again (a kept code that is not supported gives way to the default), so a first start of the game
    // writes no preferences.
    const engine::PreferenceStore* store = OpenStore();
    (void)SelectLanguage(selectedLanguage, store != nullptr && store->HasKey(kLanguageKey));
}

bool GameSettingsManager::IsSupported(std::string_view languageCode) const noexcept {
    return std::find(supportedLanguages.begin(), supportedLanguages.end(), languageCode) !=
           supportedLanguages.end();
}

bool GameSettingsManager::SetLanguage(const std::string& languageCode) {
    return SelectLanguage(languageCode, true);
}

bool GameSettingsManager::SelectLanguage(const std::string& languageCode, bool keep) {
    if (!IsSupported(languageCode)) {
        engine::Log::Warning("Language '" + engine::PrintableText(languageCode) + "' is not supported.",
                             this);
        return false;
    }
    selectedLanguage = languageCode;
    if (keep)
        if (engine::PreferenceStore* store = OpenStore()) store->SetString(kLanguageKey, languageCode);
    // Content without locales (tools, bare tests) has nothing to switch; with them, a supported code that
    // no locale has is the service's warning to give.
    engine::LocalizationService& localization = engine::Localization();
    if (!localization.AvailableLocales().empty()) (void)localization.SelectLocale(languageCode);
    return true;
}

void GameSettingsManager::SetDragSpeeds(float standaloneSpeed, float mobileSpeed) noexcept {
    dragSpeedStandalone = standaloneSpeed;
    dragSpeedMobile = mobileSpeed;
}

void GameSettingsManager::RestoreKeptLanguage() {
    const engine::PreferenceStore* store = OpenStore();
    if (store == nullptr || !store->HasKey(kLanguageKey)) return;
    const std::optional<std::string> kept = store->GetString(kLanguageKey);
    if (!kept) return;  // another kind of entry: the store has said so
    if (!IsSupported(*kept)) {
        // A preference file edited by hand, or a language this version no longer offers.
        engine::Log::Warning("GameSettingsManager: the kept language '" + engine::PrintableText(*kept) +
                                 "' (preference \"" + std::string(kLanguageKey) +
                                 "\") is not supported, so '" + engine::PrintableText(selectedLanguage) +
                                 "' stays",
                             this);
        return;
    }
    selectedLanguage = *kept;
}

void GameSettingsManager::OnLocaleChanged(std::shared_ptr<engine::Locale> locale) {
    if (!locale || locale->Code() == selectedLanguage || !IsSupported(locale->Code())) return;
    selectedLanguage = locale->Code();
    if (engine::PreferenceStore* store = OpenStore()) store->SetString(kLanguageKey, selectedLanguage);
}

}  // namespace frontend
