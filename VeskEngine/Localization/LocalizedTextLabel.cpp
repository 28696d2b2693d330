/*
 * Funnels resolved text and raw text into the Text on the same object through UpdateLabelText,
 * which Awake subscribes to the label's update event.
 */
#include "VeskEngine/Localization/LocalizedTextLabel.h"

#include <utility>

#include "engine/content/Reflect.h"
#include "engine/core/Errors.h"
#include "engine/ui/Text.h"

namespace VeskEngine::Localization {

void LocalizedTextLabel::Awake() {
    OnUpdateString.Subscribe(this, &LocalizedTextLabel::UpdateLabelText);
}

void LocalizedTextLabel::OnEnable() {
    engine::LocalizedLabel::OnEnable();
    // The base call comes first, since the key name has to overwrite the text it resolved.
    if (m_bRefreshAtEnable) SetText(StringReference.KeyName());
}

void LocalizedTextLabel::UpdateLocalizedText(std::string id) {
    SetEntry(std::move(id));
    RefreshString();
}

void LocalizedTextLabel::SetText(std::string _text) {
    UpdateLabelText(_text);
}

void LocalizedTextLabel::UpdateLabelText(const std::string& updateText) {
    // Looked up on each call, so a missing Text throws when a text is shown, not in Awake.
    engine::Text* text = GetComponent<engine::Text>();
    if (text == nullptr)
        throw engine::MissingReference("LocalizedTextLabel on \"" + Name() + "\" has no Text on its object");
    text->text = updateText;
}

GW_REGISTER_COMPONENT(LocalizedTextLabel);

}  // namespace VeskEngine::Localization
