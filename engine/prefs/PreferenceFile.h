#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value: a 32-bit int, a float kept bit for bit, or a nullable text.
using PreferenceValue = std::variant<std::int32_t, float, std::optional<std::string>>;

/// Every entry by key. Keys are compared byte by byte and share one namespace across types.
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

/// Either the entries read from a file, or why the file cannot be used.
struct PreferenceParseResult {
    std::optional<PreferenceEntries> entries;
    std::string error;

    [[nodiscard]] explicit operator bool() const noexcept { return entries.has_value(); }
};

/// The on-disk form of the preference store: a checksummed JSON document.
///
/// {"format":"gatewatch-prefs","version":1,"entries":[
///  {"key":"volume","type":"float","value":0.5,"bits":"3f000000"},
///  {"key":"stars","type":"int","value":3},
///  {"key":"name","type":"string","value":"Ada"}
/// ],"checksum":"<crc32 of the canonical entries array, 8 lower-case hex digits>"}
///
/// A float's "bits" are the authority (so -0, NaN payloads and infinities survive); its "value" is
/// the same number for people reading the file, or null when it is not finite. A string's value
/// may be null (absent text).
class PreferenceFile {
public:
    static constexpr std::string_view kFormat = "gatewatch-prefs";
    static constexpr int kVersion = 1;
    /// Deepest nesting of arrays and objects the parser accepts before giving up on a file.
    static constexpr int kMaxDepth = 8;

    /// Reads a whole file. Never throws and never crashes, whatever the bytes; the error names the
    /// JSON path of the first problem found.
    [[nodiscard]] static PreferenceParseResult Parse(std::string_view bytes) noexcept;

    /// The file text for these entries, ending in a newline. Throws only if allocation fails or if a
    /// key or text is not valid UTF-8 (IsStorableText; the store never holds such text).
    [[nodiscard]] static std::string Serialise(const PreferenceEntries& entries);

    /// Whether the text is valid UTF-8, which is what a key or string value must be to be written.
    [[nodiscard]] static bool IsStorableText(std::string_view text) noexcept;

    /// Whether two values are the same type and the same value; floats compare by bit pattern.
    [[nodiscard]] static bool SameValue(const PreferenceValue& a, const PreferenceValue& b) noexcept;

    /// Whether two entry sets hold the same keys with the same values (as SameValue).
    [[nodiscard]] static bool SameEntries(const PreferenceEntries& a, const PreferenceEntries& b) noexcept;

    /// The CRC-32 (IEEE, as zlib computes it) of the bytes.
    [[nodiscard]] static std::uint32_t Crc32(std::string_view bytes) noexcept;
};

}  // namespace engine
