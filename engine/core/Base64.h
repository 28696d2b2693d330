#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard Base64 (RFC 4648 alphabet, "=" padding) of `bytes`.
[[nodiscard]] std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
/// The bytes of a standard Base64 text, or nothing when the text is not valid Base64: a length that is not
/// a multiple of 4, a character outside the alphabet, padding anywhere but at the end, or padding bits
/// that are not zero (so every byte sequence has exactly one text).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
