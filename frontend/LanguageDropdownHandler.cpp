/*
 * Translates between dropdown positions and language codes in both directions. Start turns the
 * settings' code into an index for display, and a later choice travels back through
 * GetLanguageCode to SetLanguage, which may refuse it. Both lookups fall back to English.
 */
#include "frontend/LanguageDropdownHandler.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "frontend/GameSettingsManager.h"

namespace frontend {

GW_REGISTER_COMPONENT(LanguageDropdownHandler);

namespace {
// Must stay the position of "en" in kLanguageCodes, because both lookups use it as their fallback.
constexpr int kEnglishIndex = 2;
}

void LanguageDropdownHandler::Start() {
    if (!GameSettingsManager::Instance) {
        engine::Log::Error(
            "LanguageDropdownHandler: no GameSettingsManager, so the dropdown sets no language", this);
        return;
    }
    if (!languageDropdown) {
        engine::Log::Error("LanguageDropdownHandler: no languageDropdown is set", this);
        return;
    }
    // A selected code missing from the table shows as English here, but the settings keep their
    // own code.
    languageDropdown->SetValue(GetDropdownIndex(GameSettingsManager::Instance->selectedLanguage));
    languageDropdown->AddListener(this, &LanguageDropdownHandler::OnLanguageSelected);
}

int LanguageDropdownHandler::GetDropdownIndex(std::string_view languageCode) noexcept {
    for (std::size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (kLanguageCodes[i] == languageCode) return static_cast<int>(i);
    return kEnglishIndex;
}

std::string LanguageDropdownHandler::GetLanguageCode(int index) {
    // Negative indices are rejected before the cast to an unsigned type, which would turn them
    // into huge positions.
    if (index < 0 || index >= static_cast<int>(kLanguageCodes.size()))
        return std::string(kLanguageCodes[kEnglishIndex]);
    return std::string(kLanguageCodes[static_cast<std::size_t>(index)]);
}

void LanguageDropdownHandler::OnLanguageSelected(int index) {
    const std::string code = GetLanguageCode(index);
    GameSettingsManager* settings = GameSettingsManager::Instance.Get();
    // The settings check their own supported list, so a code from this table can still be refused;
    // a missing manager ends in the same error.
    if (settings != nullptr && settings->SetLanguage(code)) {
        engine::Log::Info("Language set to: " + code, this);
        return;
    }
    engine::Log::Error("Failed to set language.", this);
}

}  // namespace frontend
