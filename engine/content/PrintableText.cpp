/*
 * Walks the text from left to right, asking at each position how long the sequence starting there
 * is. A non-zero length is copied whole and skipped; zero escapes one byte and advances by one, so
 * scanning resumes right after a damaged byte.
 */
#include "engine/content/PrintableText.h"

#include <cstddef>

namespace engine {
namespace {

bool Continuation(std::string_view text, std::size_t at, unsigned char low = 0x80,
                  unsigned char high = 0xBF) {
    // A sequence cut off by the end of the text fails here instead of being read past its end.
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= low && c <= high;
}

// The length of the well-formed UTF-8 sequence of a printable character at `at`, or 0. Overlong forms,
// surrogates and code points above U+10FFFF are not well-formed.
std::size_t SequenceAt(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return Continuation(text, at + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // ED A0 80 would encode the surrogate U+D800, so after ED the second byte stops at 9F.
        const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : 0xBF;
        return Continuation(text, at + 1, low, high) && Continuation(text, at + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F4 90 would begin U+110000, so after F4 the second byte stops at 8F.
        const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
        return Continuation(text, at + 1, low, high) && Continuation(text, at + 2) &&
                       Continuation(text, at + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceAt(text, i);
        if (length == 0) {
            // Unsigned, so that c >> 4 stays within 0 to 15 as an index.
            const auto c = static_cast<unsigned char>(text[i]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace engine
