#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` made safe to show in one log or error line: every byte that does not start a valid UTF-8
/// sequence, and every control character, is written as "\xNN" (two upper-case hex digits); the rest,
/// valid UTF-8 included, stays as it is. Messages that quote content pass through it, so a damaged
/// file cannot make the message itself invalid text or split it over lines.
[[nodiscard]] std::string PrintableText(std::string_view text);

}  // namespace engine
