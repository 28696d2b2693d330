#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneService.h"
#include "frontend/CameraShakeData.h"

namespace engine {
class Locale;
}

namespace frontend {

/// The app's settings: the game's language among the supported codes, two drag speeds and the default
/// camera shake. The first one set up keeps its object across scene loads; a later copy removes its
/// whole object.
///
/// The language is the game's: choosing a supported one selects the localisation service's locale of
/// that code (the labels follow) and keeps it in the preference store under kLanguageKey, and a kept
/// one is taken back when the manager wakes, so the choice outlasts a restart. A locale selected
/// another way (a language button) becomes the selection too.
class GameSettingsManager final : public engine::Component {
public:
    /// The preference entry the chosen language code is kept under.
    static constexpr std::string_view kLanguageKey = "selectedLanguage";

    /// The manager that claimed the role; absent until one is set up, never cleared.
    static inline engine::SceneService<GameSettingsManager> Instance;

    template <class V>
    void Reflect(V& v) {
        v("dragSpeedStandalone", dragSpeedStandalone);
        v("dragSpeedMobile", dragSpeedMobile);
        v("m_cameraShakeDefault", m_cameraShakeDefault);
        v("selectedLanguage", selectedLanguage);
        v("supportedLanguages", supportedLanguages);
        v.Method("SetLanguage", &GameSettingsManager::SetLanguage);
    }

    /// Takes the role and keeps its object across scene loads, takes back the kept language and follows
    /// the localisation service; a later copy removes its whole object instead.
    void Awake() override;
    /// Sets the language it holds as SetLanguage does (warning when the scene's code is not supported),
    /// without writing it to the preference store unless an entry is kept there (a first start writes
    /// nothing).
    void Start() override;

    /// When `languageCode` is one of `supportedLanguages` (exact, case-sensitive), makes it the selection,
    /// selects the locale of that code and keeps the code in the preference store, and returns true.
    /// Otherwise logs the warning "Language '<code>' is not supported.", keeps the selection and returns
    /// false.
    bool SetLanguage(const std::string& languageCode);
    /// The selected language code.
    [[nodiscard]] const std::string& GetLanguage() const noexcept { return selectedLanguage; }
    /// Sets the two drag speeds (they are kept, nothing reads them).
    void SetDragSpeeds(float standaloneSpeed, float mobileSpeed) noexcept;
    /// The shake CameraControls::DefaultShake plays; may be empty.
    [[nodiscard]] const std::shared_ptr<CameraShakeData>& CameraShakeDefault() const noexcept {
        return m_cameraShakeDefault;
    }

    float dragSpeedStandalone = 20.0f;
    float dragSpeedMobile = 5.0f;
    std::shared_ptr<CameraShakeData> m_cameraShakeDefault;
    std::string selectedLanguage = "en";
    std::vector<std::string> supportedLanguages{"ar", "zh", "en", "fr", "de", "ja", "ko", "pt", "ru", "es"};

private:
    /// SetLanguage, keeping the code in the preference store only with `keep`.
    bool SelectLanguage(const std::string& languageCode, bool keep);
    [[nodiscard]] bool IsSupported(std::string_view languageCode) const noexcept;
    void RestoreKeptLanguage();
    void OnLocaleChanged(std::shared_ptr<engine::Locale> locale);
};

}  // namespace frontend
