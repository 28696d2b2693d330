#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

/// A reference to one entry of a string table: the table's name and the entry, named by its key or by
/// its number. Setting one form of the entry clears the other.
struct LocalizedString {
    template <class V>
    void Reflect(V& v) {
        v("table", table);
        v("entry", entry);
        v("entryId", entryId);
    }

    /// Names the entry by key.
    void SetEntry(std::string key) {
        entry = std::move(key);
        entryId.reset();
    }
    /// Names the entry by number.
    void SetEntry(int id) {
        entry.clear();
        entryId = id;
    }
    /// The key the entry is named by; empty when it is named by number.
    [[nodiscard]] const std::string& KeyName() const noexcept { return entry; }
    /// Whether it names a table and an entry.
    [[nodiscard]] bool IsSet() const noexcept {
        return !table.empty() && (!entry.empty() || entryId.has_value());
    }
    /// "MainMenuTable/button-start", "MainMenuTable/#3"; "(no table)" and "(no entry)" for what is missing.
    [[nodiscard]] std::string ToString() const {
        std::string out = table.empty() ? "(no table)" : table;
        out += "/";
        if (!entry.empty())
            out += entry;
        else if (entryId)
            out += "#" + std::to_string(*entryId);
        else
            out += "(no entry)";
        return out;
    }

    std::string table;
    /// The entry's key; when it is set it wins over the number.
    std::string entry;
    std::optional<int> entryId;
};

}  // namespace engine
