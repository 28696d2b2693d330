/*
 * Builds string tables from JSON text and looks up their entries. Parse checks the document from
 * the outside in and stops at the first mistake, so a caller gets either a whole table or a
 * message, not part of a table. Entries go through Add, which keeps them in one vector, with two
 * maps from key and number to the index there. Both Find overloads use those maps, and TextFor
 * then picks one locale's text from the entry found.
 */
#include "engine/localization/StringTable.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/content/JsonPointer.h"
#include "engine/content/JsonReader.h"
#include "engine/content/PrintableText.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The format is three levels deep; anything much deeper is not a string table and must not cost stack.
constexpr int kMaxDepth = 16;

// The words that follow "got" in an error: a number or text is quoted as JSON, while a list or an
// object is named by its kind alone, which keeps the message short however large it is.
std::string KindOf(const Json& node) {
    switch (node.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return node.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "the text " + node.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return node.dump();
    }
}

}  // namespace

std::optional<StringTable> StringTable::Parse(std::string name, std::string_view text,
                                              std::string_view fileName, std::string& error) {
    const std::string file(fileName);
    // Ends Parse from any check with a single return; an empty path means the whole document is at
    // fault and leaves that part of the message out.
    auto fail = [&](const std::string& path, const std::string& what) {
        error = PrintableText(file + ": " + (path.empty() ? "" : path + ": ") + what);
        return std::nullopt;
    };

    // A key given twice would silently replace an entry or a translation: the reader refuses it.
    Json document;
    if (std::string problem = ReadJson(text, kMaxDepth, document); !problem.empty()) return fail("", problem);

    if (!document.is_object())
        return fail("", "expected an object {\"entries\": {...}}, got " + KindOf(document));
    for (const auto& member : document.items())
        if (member.key() != "entries")
            return fail("/" + EscapeJsonPointer(member.key()),
                        "a string table has no member \"" + member.key() + "\"");
    if (!document.contains("entries")) return fail("", "a string table needs \"entries\"");
    const Json& entries = document.at("entries");
    if (!entries.is_object())
        return fail("/entries", "expected an object of entries by key, got " + KindOf(entries));

    StringTable table(std::move(name));
    for (const auto& item : entries.items()) {
        const std::string path = "/entries/" + EscapeJsonPointer(item.key());
        if (item.key().empty()) return fail(path, "an entry needs a key");
        const Json& body = item.value();
        if (!body.is_object())
            return fail(path, "expected an object of texts by locale code, got " + KindOf(body));
        Entry entry;
        entry.key = item.key();
        for (const auto& text : body.items()) {
            const std::string where = path + "/" + EscapeJsonPointer(text.key());
            if (text.key() == "$id") {
                const Json& id = text.value();
                // The type test must come first, since get throws on a text or a list. 3.0 counts
                // as a fraction and is refused; an unsigned value too large for 64 signed bits
                // turns negative here and is refused as well.
                if (!id.is_number_integer() || id.get<std::int64_t>() < 0 ||
                    id.get<std::int64_t>() > std::numeric_limits<int>::max())
                    return fail(where, "expected a whole number from 0, got " + KindOf(id));
                entry.id = static_cast<int>(id.get<std::int64_t>());
                // The table holds only the entries before this one, so a clash can name the
                // earlier owner; Add would merely return false.
                if (const Entry* other = table.Find(*entry.id))
                    return fail(where, "the id " + std::to_string(*entry.id) + " is already used by \"" +
                                           other->key + "\"");
                continue;
            }
            if (text.key().empty()) return fail(where, "an empty locale code");
            if (!text.value().is_string()) return fail(where, "expected a text, got " + KindOf(text.value()));
            entry.texts.emplace(text.key(), text.value().get<std::string>());
        }
        // The result needs no check: ReadJson refused repeated keys and the lookup above refused
        // repeated ids.
        table.Add(std::move(entry));
    }
    return table;
}

// Both checks run before either map is touched, so a refused entry leaves no trace.
bool StringTable::Add(Entry entry) {
    if (m_byKey.contains(entry.key) || (entry.id && m_byId.contains(*entry.id))) return false;
    // The size before the push is the new entry's index, 0 for the first. The key and id must be
    // copied into the maps before the entry is moved away.
    m_byKey.emplace(entry.key, m_entries.size());
    if (entry.id) m_byId.emplace(*entry.id, m_entries.size());
    m_entries.push_back(std::move(entry));
    return true;
}

// The pointer leads into m_entries, so a later Add can invalidate it by growing the vector.
const StringTable::Entry* StringTable::Find(std::string_view key) const noexcept {
    auto found = m_byKey.find(key);
    return found == m_byKey.end() ? nullptr : &m_entries[found->second];
}

const StringTable::Entry* StringTable::Find(int id) const noexcept {
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : &m_entries[found->second];
}

// An empty text still gives a pointer; null means the entry has no text under this code.
const std::string* StringTable::TextFor(const Entry& entry, std::string_view code) noexcept {
    auto found = entry.texts.find(code);
    return found == entry.texts.end() ? nullptr : &found->second;
}

std::string StringTable::ToString() const {
    return m_name + " (" + std::to_string(m_entries.size()) +
           (m_entries.size() == 1 ? " entry)" : " entries)");
}

}  // namespace engine
