#include "engine/prefs/PreferenceFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Thrown from inside the parser callback to stop reading a file at its first structural problem.
struct Rejected {
    std::string message;
};

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

std::string Hex32(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
    return text;
}

// Exactly eight lower-case hex digits, as Hex32 writes them.
std::optional<std::uint32_t> ParseHex32(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        value = (value << 4) | digit;
    }
    return value;
}

OrderedJson EntryJson(const std::string& key, const PreferenceValue& value) {
    OrderedJson entry;
    entry["key"] = key;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        entry["type"] = "int";
        entry["value"] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
        entry["type"] = "float";
        if (std::isfinite(*f)) {
            entry["value"] = static_cast<double>(*f);
        } else {
            entry["value"] = nullptr;
        }
        entry["bits"] = Hex32(std::bit_cast<std::uint32_t>(*f));
    } else {
        const auto& text = std::get<std::optional<std::string>>(value);
        entry["type"] = "string";
        if (text) {
            entry["value"] = *text;
        } else {
            entry["value"] = nullptr;
        }
    }
    return entry;
}

// The entries as one compact JSON array, sorted by key: the text the checksum covers. Computing it
// from the parsed entries (not from the file's bytes) lets the layout change without breaking files.
std::vector<std::string> EntryLines(const PreferenceEntries& entries) {
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& [key, value] : entries) lines.push_back(EntryJson(key, value).dump());
    return lines;
}

std::string CanonicalEntries(const std::vector<std::string>& lines) {
    std::string text = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += ',';
        text += lines[i];
    }
    text += ']';
    return text;
}

std::string Quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string KindName(const Json& value) {
    if (value.is_number_integer()) return "an integer";
    if (value.is_number_float()) return "a fractional number";
    if (value.is_boolean()) return "a boolean";
    if (value.is_string()) return "a string";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

[[noreturn]] void Reject(const std::string& where, const std::string& what) {
    throw Rejected{where + ": " + what};
}

void CheckFields(const Json& object, const std::string& where,
                 std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : object.items()) {
        bool known = false;
        for (const auto field : allowed) known = known || name == field;
        if (!known) Reject(where + "." + name, "unknown field");
    }
    for (const auto field : allowed) {
        if (!object.contains(field)) Reject(where, "missing field \"" + std::string(field) + "\"");
    }
}

PreferenceValue ReadValue(const Json& entry, const std::string& where) {
    const std::string& type = entry.at("type").get_ref<const std::string&>();
    const Json& value = entry.at("value");
    const std::string at = where + ".value";
    if (type == "int") {
        CheckFields(entry, where, {"key", "type", "value"});
        if (!value.is_number_integer()) Reject(at, "expected a 32-bit integer, found " + KindName(value));
        // Unsigned JSON numbers above the int64 range never reach here: nlohmann reads them as floats.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                              : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!fits) Reject(at, value.dump() + " is outside the 32-bit integer range");
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    if (type == "float") {
        CheckFields(entry, where, {"key", "type", "value", "bits"});
        const Json& bitsJson = entry.at("bits");
        if (!bitsJson.is_string()) Reject(where + ".bits", "expected a string, found " + KindName(bitsJson));
        const auto bits = ParseHex32(bitsJson.get_ref<const std::string&>());
        if (!bits) Reject(where + ".bits", "expected 8 lower-case hex digits, found " + bitsJson.dump());
        const float number = std::bit_cast<float>(*bits);
        if (std::isfinite(number)) {
            if (!value.is_number()) Reject(at, "expected a number, found " + KindName(value));
            // Compare in double: every float converts to double exactly, the other way may not.
            const double readable = value.get<double>();
            if (readable != static_cast<double>(number) || std::signbit(readable) != std::signbit(number)) {
                Reject(at, value.dump() + " does not match bits " + bitsJson.dump());
            }
        } else if (!value.is_null()) {
            Reject(at, "expected null for a value that is not finite, found " + KindName(value));
        }
        return number;
    }
    if (type == "string") {
        CheckFields(entry, where, {"key", "type", "value"});
        if (value.is_null()) return std::optional<std::string>{};
        if (!value.is_string()) Reject(at, "expected a string or null, found " + KindName(value));
        return std::optional<std::string>{value.get<std::string>()};
    }
    Reject(where + ".type", "unknown type " + Quoted(type) + " (expected \"int\", \"float\" or \"string\")");
}

// Builds the document as the JSON reader walks it, refusing at once what the format never holds: nesting
// deeper than kMaxDepth (before it costs memory) and an object that names a field twice (a plain read
// would silently keep the last one). Every event costs the same whatever came before it, so a file is
// read in time proportional to its size.
class DocumentReader {
public:
    [[nodiscard]] Json Take() { return std::move(m_root); }

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(std::move(value)); }

    bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& name) {
        Json& object = *m_open.back();
        if (object.contains(name)) throw Rejected{"field " + Quoted(name) + " appears twice in one object"};
        m_slot = &object[name];
        return true;
    }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Json::exception& error) {
        // "[json.exception.parse_error.101] parse error at line 1, column 3: ..." without the tag.
        std::string message = error.what();
        const auto close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
        throw Rejected{"not valid JSON: " + message};
    }

private:
    // Places a value where the document is at: the root, the end of the open array, or the field
    // whose name was just read. Returns where it went.
    template <typename Value>
    Json* Place(Value&& value) {
        if (m_open.empty()) {
            m_root = Json(std::forward<Value>(value));
            return &m_root;
        }
        Json& container = *m_open.back();
        if (container.is_array()) {
            container.emplace_back(std::forward<Value>(value));
            return &container.back();
        }
        *m_slot = Json(std::forward<Value>(value));
        return m_slot;
    }

    template <typename Value>
    bool Put(Value&& value) {
        (void)Place(std::forward<Value>(value));
        return true;
    }

    bool Open(Json container) {
        if (m_open.size() >= static_cast<std::size_t>(PreferenceFile::kMaxDepth)) {
            throw Rejected{"nested deeper than " + std::to_string(PreferenceFile::kMaxDepth) + " levels"};
        }
        // Only the innermost open container ever grows, so pointers to the outer ones stay valid.
        m_open.push_back(Place(std::move(container)));
        return true;
    }

    bool Close() {
        m_open.pop_back();
        return true;
    }

    Json m_root;
    std::vector<Json*> m_open;  // The arrays and objects not yet closed, outermost first.
    Json* m_slot = nullptr;     // The field of the innermost object whose name was read last.
};

PreferenceEntries ReadDocument(std::string_view bytes) {
    DocumentReader reader;
    // Strict: bytes after the document are an error too. Every refusal throws; false is a fallback.
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &reader, Json::input_format_t::json, true)) {
        throw Rejected{"not valid JSON"};
    }
    const Json document = reader.Take();

    if (!document.is_object()) Reject("$", "expected an object, found " + KindName(document));
    CheckFields(document, "$", {"format", "version", "entries", "checksum"});
    const Json& format = document.at("format");
    if (!format.is_string() || format.get_ref<const std::string&>() != PreferenceFile::kFormat) {
        Reject("$.format", "expected \"gatewatch-prefs\", found " + format.dump());
    }
    const Json& version = document.at("version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != PreferenceFile::kVersion) {
        Reject("$.version", "unsupported version " + version.dump() + " (this build reads version 1)");
    }
    const Json& list = document.at("entries");
    if (!list.is_array()) Reject("$.entries", "expected an array, found " + KindName(list));
    const Json& checksum = document.at("checksum");
    if (!checksum.is_string() || !ParseHex32(checksum.get_ref<const std::string&>())) {
        Reject("$.checksum", "expected 8 lower-case hex digits, found " + checksum.dump());
    }

    PreferenceEntries entries;
    std::map<std::string, std::size_t, std::less<>> firstIndex;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "$.entries[" + std::to_string(i) + "]";
        const Json& entry = list[i];
        if (!entry.is_object()) Reject(where, "expected an object, found " + KindName(entry));
        for (const char* field : {"key", "type", "value"}) {
            if (!entry.contains(field)) Reject(where, "missing field \"" + std::string(field) + "\"");
        }
        const Json& key = entry.at("key");
        if (!key.is_string()) Reject(where + ".key", "expected a string, found " + KindName(key));
        const Json& type = entry.at("type");
        if (!type.is_string()) Reject(where + ".type", "expected a string, found " + KindName(type));
        const std::string& name = key.get_ref<const std::string&>();
        if (const auto seen = firstIndex.find(name); seen != firstIndex.end()) {
            Reject(where + ".key", "duplicate key " + Quoted(name) + " (first at $.entries[" +
                                       std::to_string(seen->second) + "])");
        }
        firstIndex.emplace(name, i);
        entries.emplace(name, ReadValue(entry, where));
    }

    const std::string expected = Hex32(PreferenceFile::Crc32(CanonicalEntries(EntryLines(entries))));
    if (checksum.get_ref<const std::string&>() != expected) {
        Reject("$.checksum", "file says " + checksum.dump() + " but its entries give \"" + expected + "\"");
    }
    return entries;
}

}  // namespace

PreferenceParseResult PreferenceFile::Parse(std::string_view bytes) noexcept {
    PreferenceParseResult result;
    try {
        result.entries = ReadDocument(bytes);
    } catch (const Rejected& rejected) {
        result.error = rejected.message;
    } catch (const std::exception& error) {
        result.error = std::string("could not be read: ") + error.what();
    } catch (...) {
        result.error = "could not be read";
    }
    return result;
}

std::string PreferenceFile::Serialise(const PreferenceEntries& entries) {
    const std::vector<std::string> lines = EntryLines(entries);
    // One entry per line, so a person can read and diff the file.
    std::string text = "{\"format\":\"gatewatch-prefs\",\"version\":1,\"entries\":[";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += i == 0 ? "\n" : ",\n";
        text += lines[i];
    }
    text += "\n],\"checksum\":\"" + Hex32(Crc32(CanonicalEntries(lines))) + "\"}\n";
    return text;
}

bool PreferenceFile::IsStorableText(std::string_view text) noexcept {
    try {
        // The writer's own check, so what passes here is exactly what Serialise can write.
        (void)Json(std::string(text)).dump();
        return true;
    } catch (...) {
        return false;
    }
}

bool PreferenceFile::SameValue(const PreferenceValue& a, const PreferenceValue& b) noexcept {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

bool PreferenceFile::SameEntries(const PreferenceEntries& a, const PreferenceEntries& b) noexcept {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    }
    return true;
}

std::uint32_t PreferenceFile::Crc32(std::string_view bytes) noexcept {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace engine
