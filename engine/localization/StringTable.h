#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One string table: entries by key (and optionally by number), each with its text per locale code.
///
/// File format, content/strings/<TableName>.json:
///     {"entries": {
///         "button-start": {"en": "Start", "de": "Los"},
///         "GAME_WON": {"$id": 3, "en": "Victory!"}
///     }}
/// Each entry is an object of texts by locale code; the optional "$id" (a whole number from 0, unique in
/// the table) lets labels name the entry by number. Entries keep the file's order.
class StringTable {
public:
    struct Entry {
        std::string key;
        std::optional<int> id;
        std::map<std::string, std::string, std::less<>> texts;  // by locale code
    };

    StringTable() = default;
    explicit StringTable(std::string name) : m_name(std::move(name)) {}

    /// Reads a table file's text. On an error returns nullopt with `error` naming `fileName`, the JSON
    /// path and what is wrong ("content/strings/Menu.json: /entries/button-start/de: expected a text, got
    /// 3").
    [[nodiscard]] static std::optional<StringTable> Parse(std::string name, std::string_view text,
                                                          std::string_view fileName, std::string& error);

    /// Adds an entry; false (and nothing added) when its key or number is already used.
    bool Add(Entry entry);

    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    /// The entry with this key, or nullptr.
    [[nodiscard]] const Entry* Find(std::string_view key) const noexcept;
    /// The entry with this number, or nullptr.
    [[nodiscard]] const Entry* Find(int id) const noexcept;
    /// The entry's text for a locale code, or nullptr.
    [[nodiscard]] static const std::string* TextFor(const Entry& entry, std::string_view code) noexcept;

    /// "MainMenuTable (3 entries)", for logs.
    [[nodiscard]] std::string ToString() const;

private:
    std::string m_name;
    std::vector<Entry> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_byKey;
    std::map<int, std::size_t> m_byId;
};

}  // namespace engine
