#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "VeskEngine/ValueSystem/ValueData.h"

namespace VeskValueSystem {

/// A map keyed by definition identity (the asset object, not its name) that keeps the order in which keys
/// were added. Keys are never removed; the whole map is dropped instead. It holds its keys alive.
template <class V>
class IdentityMap {
public:
    using Entry = std::pair<std::shared_ptr<ValueData>, V>;

    /// The value of `key`, or nullptr.
    [[nodiscard]] V* Find(const ValueData* key) noexcept {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    [[nodiscard]] const V* Find(const ValueData* key) const noexcept {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_entries[found->second].second;
    }
    /// Whether `key` has an entry.
    [[nodiscard]] bool Contains(const ValueData* key) const noexcept { return m_index.contains(key); }

    /// Appends `key` with `value`; a key already present keeps its place and takes the value.
    V& Set(std::shared_ptr<ValueData> key, V value) {
        if (V* existing = Find(key.get())) {
            *existing = std::move(value);
            return *existing;
        }
        m_index.emplace(key.get(), m_entries.size());
        m_entries.emplace_back(std::move(key), std::move(value));
        return m_entries.back().second;
    }

    /// Every entry in the order its key was added.
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    /// The number of keys.
    [[nodiscard]] std::size_t Size() const noexcept { return m_entries.size(); }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<const ValueData*, std::size_t> m_index;
};

}  // namespace VeskValueSystem
