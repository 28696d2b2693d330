#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/localization/Locale.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/StringTable.h"

namespace engine {

class ContentLoader;

/// The game's languages and texts: the available locales, the selected one with a change notification,
/// and string tables resolved into text for the selected locale.
///
/// Resolution of (table, entry): the entry's text for the selected locale; else its text for the fallback
/// locale; else the entry's key itself (or "#<number>" for an entry named by a number the table lacks), so
/// a missing translation shows as its key instead of nothing. A missing table, a bad table file and an
/// entry without any usable text are logged once each. Before string files are set nothing is logged and
/// every entry resolves to its key.
class LocalizationService final : public EngineSystem {
public:
    /// The settings asset the content carries (under assets/).
    static constexpr std::string_view kSettingsAsset = "locales/LocalizationSettings";

    /// Sets up from content: the settings asset through `loader`, string tables from `files` as
    /// "strings/<table>.json" when first used. Selects the startup locale. Returns false with the
    /// loader's message in `error` and changes nothing when the settings do not load.
    bool Open(ContentLoader& loader, std::shared_ptr<const ContentFiles> files, std::string& error);
    /// The same with the string tables of a content folder on disk.
    bool Open(ContentLoader& loader, const std::filesystem::path& contentFolder, std::string& error);

    /// Sets the locales directly (tests, tools) and selects `selected`.
    void SetLocales(std::vector<std::shared_ptr<Locale>> available, std::shared_ptr<Locale> fallback,
                    std::shared_ptr<Locale> selected);
    /// Where string tables are read from; tables read before are dropped and read again when used.
    void SetStringFiles(std::shared_ptr<const ContentFiles> files);
    /// Adds a table made in code, replacing one of the same name.
    void AddTable(StringTable table);

    [[nodiscard]] const std::vector<std::shared_ptr<Locale>>& AvailableLocales() const noexcept {
        return m_available;
    }
    /// The available locale with this identifier code, or nullptr.
    [[nodiscard]] std::shared_ptr<Locale> GetLocale(std::string_view code) const;
    [[nodiscard]] const std::shared_ptr<Locale>& FallbackLocale() const noexcept { return m_fallback; }
    /// The selected locale (nullptr before any is selected).
    [[nodiscard]] const std::shared_ptr<Locale>& SelectedLocale() const noexcept { return m_selected; }
    /// Selects `locale` and raises OnSelectedLocaleChanged, unless it is the selected locale already (the
    /// same asset or the same code): selecting again announces nothing.
    void SetSelectedLocale(std::shared_ptr<Locale> locale);
    /// Selects the available locale whose code is `code`; an unknown code is a warning and keeps the
    /// selection. Returns whether such a locale exists.
    bool SelectLocale(std::string_view code);

    /// Raised after the selected locale changed, with the new one.
    Signal<std::shared_ptr<Locale>> OnSelectedLocaleChanged;

    /// The table of this name, read on first use; nullptr when it is missing or bad (logged once).
    [[nodiscard]] const StringTable* GetTable(std::string_view name);
    /// The text of entry `key` of `table` for the selected locale (see the class comment).
    [[nodiscard]] std::string GetLocalizedString(std::string_view table, std::string_view key);
    /// The text of a reference's entry for the selected locale; "" for a reference that names no entry.
    [[nodiscard]] std::string GetLocalizedString(const LocalizedString& reference);

private:
    [[nodiscard]] std::string Resolve(std::string_view tableName, const std::string* key,
                                      std::optional<int> id);
    void WarnOnce(const std::string& message);

    std::vector<std::shared_ptr<Locale>> m_available;
    std::shared_ptr<Locale> m_fallback;
    std::shared_ptr<Locale> m_selected;
    std::shared_ptr<const ContentFiles> m_files;
    std::map<std::string, std::optional<StringTable>, std::less<>> m_tables;  // nullopt: missing or bad
    std::set<std::string, std::less<>> m_warned;
};

/// The running engine's localisation service (made on first use).
[[nodiscard]] LocalizationService& Localization();

/// Reads every string table file under `<contentFolder>/strings/` and returns the first error, or nullopt
/// when all of them are sound (or there is no such folder).
[[nodiscard]] std::optional<std::string> ValidateStringTables(const std::filesystem::path& contentFolder);

}  // namespace engine
