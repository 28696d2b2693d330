#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

namespace frontend {

/// Connects a language dropdown to the settings manager: it shows the selected language when it starts,
/// and the player's choice sets the language. The dropdown's options, set in the scene, list the ten
/// languages in the order of kLanguageCodes.
class LanguageDropdownHandler final : public engine::Component {
public:
    /// The language code of each dropdown index; its own table, whatever the settings support.
    static constexpr std::array<std::string_view, 10> kLanguageCodes{"ar", "zh", "en", "fr", "de",
                                                                     "ja", "ko", "pt", "ru", "es"};

    template <class V>
    void Reflect(V& v) {
        v("languageDropdown", languageDropdown);
        v.Method("OnLanguageSelected", &LanguageDropdownHandler::OnLanguageSelected);
    }

    engine::Ref<engine::Dropdown> languageDropdown;

    /// Shows the settings' language on the dropdown, then listens to the dropdown, so that showing it
    /// chooses nothing.
    void Start() override;

    /// The first index whose code is `languageCode`; 2 ("en") when none is.
    [[nodiscard]] static int GetDropdownIndex(std::string_view languageCode) noexcept;
    /// The code at `index`; "en" outside 0 to 9.
    [[nodiscard]] static std::string GetLanguageCode(int index);
    /// Sets the language of the index on the settings manager and logs "Language set to: <code>", or the
    /// error "Failed to set language." when the settings refuse it.
    void OnLanguageSelected(int index);
};

}  // namespace frontend
