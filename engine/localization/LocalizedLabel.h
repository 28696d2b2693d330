#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedString.h"

namespace engine {

/// A component that holds a reference to one string-table entry and announces the entry's text for the
/// selected locale: when it is enabled, whenever the selected locale changes while it is enabled, and when
/// asked to refresh. Resolution happens at once (tables are read synchronously). What shows the text is up
/// to the listeners of OnUpdateString.
class LocalizedLabel : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("StringReference", StringReference);
        v.Method("RefreshString", &LocalizedLabel::RefreshString);
    }

    /// The entry this label shows.
    LocalizedString StringReference;
    /// Raised with the resolved text at every resolution.
    Signal<const std::string&> OnUpdateString;

    /// Points the label at the entry with this key, in the table it already names (no resolution yet).
    void SetEntry(std::string key) { StringReference.SetEntry(std::move(key)); }
    /// Resolves the entry for the selected locale and raises OnUpdateString; a reference that names no table
    /// or no entry resolves to nothing and raises nothing.
    void RefreshString();

    /// Starts following the selected locale and resolves the entry. Derived labels call this first.
    void OnEnable() override;
    /// Stops following the selected locale.
    void OnDisable() override;

private:
    void OnLocaleChanged(std::shared_ptr<Locale> locale);
};

}  // namespace engine
