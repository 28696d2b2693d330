/*
 * Turns a table name and an entry into text for the selected locale. Open loads the settings asset
 * and passes its locales and the string files to the setters; lookups then go through Resolve,
 * which takes the table from GetTable and tries the selected locale before the fallback. m_tables
 * remembers parsed tables and failed reads alike, m_warned the warnings already given, and
 * SetStringFiles empties both. ValidateStringTables works apart from the service, parsing the
 * files on disk.
 */
#include "engine/localization/LocalizationService.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/content/ContentLoader.h"
#include "engine/content/PrintableText.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"

namespace engine {
namespace {

// Table names become file names: nothing that could leave the strings folder.
bool IsTableName(std::string_view name) {
    // The leading dot rules out "..", while a later one, as in "menu.v2", passes. A string_view
    // can hold '\0', where a C-style path would end early.
    if (name.empty() || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; });
}

// Two nulls match, a null and a locale do not. Distinct assets with equal codes count as one
// locale.
bool SameLocale(const std::shared_ptr<Locale>& a, const std::shared_ptr<Locale>& b) {
    if (a == b) return true;
    return a && b && a->Code() == b->Code();
}

}  // namespace

bool LocalizationService::Open(ContentLoader& loader, std::shared_ptr<const ContentFiles> files,
                               std::string& error) {
    auto settings = loader.LoadAsset<LocalizationSettings>(kSettingsAsset);
    if (!settings) {
        error = settings.error;
        return false;
    }
    const LocalizationSettings& s = *settings.value;
    // Startup locale first, then the fallback, then the list; if all are empty the selection
    // becomes null.
    std::shared_ptr<Locale> startup = s.startupLocale ? s.startupLocale : s.fallbackLocale;
    // The first locale the list holds: an empty slot before it is no locale to start in.
    if (!startup)
        for (const std::shared_ptr<Locale>& locale : s.availableLocales)
            if (locale) {
                startup = locale;
                break;
            }
    // The files go in before the locales because SetLocales may raise OnSelectedLocaleChanged, and
    // a handler that fetches text then must read the new tables.
    SetStringFiles(std::move(files));
    SetLocales(s.availableLocales, s.fallbackLocale, std::move(startup));
    return true;
}

bool LocalizationService::Open(ContentLoader& loader, const std::filesystem::path& contentFolder,
                               std::string& error) {
    return Open(loader, std::make_shared<FolderContent>(contentFolder), error);
}

void LocalizationService::SetLocales(std::vector<std::shared_ptr<Locale>> available,
                                     std::shared_ptr<Locale> fallback, std::shared_ptr<Locale> selected) {
    // GetLocale dereferences each element unchecked, so null slots must go here.
    std::erase(available, nullptr);
    m_available = std::move(available);
    m_fallback = std::move(fallback);
    SetSelectedLocale(std::move(selected));
}

void LocalizationService::SetStringFiles(std::shared_ptr<const ContentFiles> files) {
    m_files = std::move(files);
    // Drops tables given to AddTable as well, and ends the life of pointers GetTable returned.
    m_tables.clear();
    m_warned.clear();
}

void LocalizationService::AddTable(StringTable table) {
    // The name is copied out first because the next line moves the table away.
    std::string name = table.Name();
    m_tables.insert_or_assign(std::move(name), std::optional<StringTable>(std::move(table)));
}

std::shared_ptr<Locale> LocalizationService::GetLocale(std::string_view code) const {
    for (const auto& locale : m_available)
        if (locale->Code() == code) return locale;
    return nullptr;
}

void LocalizationService::SetSelectedLocale(std::shared_ptr<Locale> locale) {
    if (SameLocale(m_selected, locale)) return;
    // Stored before the signal, so handlers that ask for text already get the new locale.
    m_selected = std::move(locale);
    OnSelectedLocaleChanged.Raise(m_selected);
}

bool LocalizationService::SelectLocale(std::string_view code) {
    std::shared_ptr<Locale> found = GetLocale(code);
    if (!found) {
        Log::Warning(
            PrintableText("Localization: no available locale has the code \"" + std::string(code) + "\""));
        return false;
    }
    SetSelectedLocale(std::move(found));
    return true;
}

const StringTable* LocalizationService::GetTable(std::string_view name) {
    // An empty slot is a remembered failure: it gives nullptr without another read or log line.
    if (auto found = m_tables.find(name); found != m_tables.end())
        return found->second ? &*found->second : nullptr;
    // Leaves before a slot is made, so nothing is remembered while no files are set.
    if (!m_files || name.empty()) return nullptr;
    std::optional<StringTable> table;
    if (!IsTableName(name)) {
        Log::Error(PrintableText("Localization: bad string table name \"" + std::string(name) + "\""));
    } else {
        const std::string path = "strings/" + std::string(name) + ".json";
        std::string text;
        std::string error;
        if (!m_files->Read(path, text, error))
            Log::Error(PrintableText("Localization: no string table \"" + std::string(name) + "\" (" +
                                     m_files->DisplayName(path) + ": " + error + ")"));
        else if (!(table = StringTable::Parse(std::string(name), text, m_files->DisplayName(path), error)))
            Log::Error("Localization: " + error);
    }
    // Failures and bad names are stored too. Map nodes stay put when others are added, so the
    // returned pointer survives later loads.
    auto [slot, inserted] = m_tables.emplace(std::string(name), std::move(table));
    return slot->second ? &*slot->second : nullptr;
}

std::string LocalizationService::GetLocalizedString(std::string_view table, std::string_view key) {
    const std::string k(key);
    return Resolve(table, &k, std::nullopt);
}

std::string LocalizationService::GetLocalizedString(const LocalizedString& reference) {
    // The key wins when a reference carries both a key and a number.
    if (!reference.entry.empty()) return Resolve(reference.table, &reference.entry, std::nullopt);
    if (reference.entryId) return Resolve(reference.table, nullptr, reference.entryId);
    return {};
}

// A null key means lookup by number, and `id` must then hold a value. Number 42 shows as "#42" if
// the table or entry is missing.
std::string LocalizationService::Resolve(std::string_view tableName, const std::string* key,
                                         std::optional<int> id) {
    const std::string shown = key != nullptr ? *key : "#" + std::to_string(id.value_or(0));
    const StringTable* table = GetTable(tableName);
    if (table == nullptr) return shown;
    const StringTable::Entry* entry = key != nullptr ? table->Find(*key) : table->Find(*id);
    if (entry == nullptr) {
        WarnOnce("Localization: string table \"" + table->Name() + "\" has no entry " +
                 (key != nullptr ? "\"" + *key + "\"" : shown));
        return shown;
    }
    // With "de" selected and "en" as fallback, an entry lacking German text gives the English one;
    // a null locale is skipped.
    for (const std::shared_ptr<Locale>* locale : {&m_selected, &m_fallback})
        if (*locale)
            if (const std::string* text = StringTable::TextFor(*entry, (*locale)->Code())) return *text;
    WarnOnce("Localization: entry \"" + entry->key + "\" of string table \"" + table->Name() +
             "\" has no text for \"" + (m_selected ? m_selected->Code() : std::string()) +
             "\" or its fallback \"" + (m_fallback ? m_fallback->Code() : std::string()) + "\"");
    return entry->key;
}

void LocalizationService::WarnOnce(const std::string& message) {
    // The whole message is the memory's key, so the same entry warns again under another selected
    // locale.
    if (m_warned.insert(message).second) Log::Warning(PrintableText(message));
}

LocalizationService& Localization() {
    return Engine::Get().GetService<LocalizationService>();
}

std::optional<std::string> ValidateStringTables(const std::filesystem::path& contentFolder) {
    const std::filesystem::path folder = contentFolder / "strings";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    std::vector<std::filesystem::path> files;
    // Looks at direct children only. A failed step sets `ec`, which ends the loop and is reported
    // below.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) return PrintableText(folder.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the first reported error repeatable.
    std::sort(files.begin(), files.end());
    const auto content = std::make_shared<FolderContent>(contentFolder);
    for (const auto& file : files) {
        const std::string relative = "strings/" + file.filename().string();
        std::string text;
        std::string error;
        if (!content->Read(relative, text, error))
            return PrintableText(content->DisplayName(relative) + ": " + error);
        // The stem names the table, so "menu.json" is parsed as "menu", the name GetTable would
        // use.
        if (!StringTable::Parse(file.stem().string(), text, content->DisplayName(relative), error))
            return error;
    }
    return std::nullopt;
}

}  // namespace engine
