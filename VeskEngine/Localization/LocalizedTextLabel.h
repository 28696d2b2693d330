#pragma once

#include <string>

#include "engine/localization/LocalizedLabel.h"

namespace VeskEngine::Localization {

/// The text label the whole game uses for localised text: it shows its entry's text in the UI text on its
/// own object (which must be there), follows the selected language, and can be switched to another entry
/// or handed raw text.
class LocalizedTextLabel final : public engine::LocalizedLabel {
public:
    template <class V>
    void Reflect(V& v) {
        engine::LocalizedLabel::Reflect(v);
        v("m_bRefreshAtEnable", m_bRefreshAtEnable);
        v.Method("UpdateLocalizedText", &LocalizedTextLabel::UpdateLocalizedText);
        v.Method("SetText", &LocalizedTextLabel::SetText);
    }

    /// When enabled, also show the key name of the entry (after the entry's text was shown).
    bool m_bRefreshAtEnable = false;

    /// Switches to the entry with key `id` in the same table and shows its text.
    void UpdateLocalizedText(std::string id);
    /// Shows `_text` as it is, without localisation, until the entry is resolved again.
    void SetText(std::string _text);
    /// Shows `updateText`; the listener of the label's resolved text.
    void UpdateLabelText(const std::string& updateText);

    /// Starts showing every resolved text of the label.
    void Awake() override;
    /// Resolves the entry, then shows its key name when m_bRefreshAtEnable is set.
    void OnEnable() override;
};

}  // namespace VeskEngine::Localization
