#include "engine/localization/LocalizedLabel.h"

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/localization/LocalizationService.h"

namespace engine {

void LocalizedLabel::RefreshString() {
    if (!StringReference.IsSet()) return;
    const std::string text = Localization().GetLocalizedString(StringReference);
    OnUpdateString.Raise(text);
}

void LocalizedLabel::OnEnable() {
    Localization().OnSelectedLocaleChanged.Subscribe(this, &LocalizedLabel::OnLocaleChanged);
    RefreshString();
}

void LocalizedLabel::OnDisable() {
    // The service may already be gone while the engine itself shuts down.
    if (Engine* engine = Engine::Current())
        if (auto* service = engine->FindService<LocalizationService>())
            service->OnSelectedLocaleChanged.Unsubscribe(this, &LocalizedLabel::OnLocaleChanged);
}

void LocalizedLabel::OnLocaleChanged(std::shared_ptr<Locale> /*locale*/) {
    // One broken label must not keep the others on the old language.
    (void)Guarded(this, "LocalizedLabel language change", [this] { RefreshString(); });
}

}  // namespace engine
