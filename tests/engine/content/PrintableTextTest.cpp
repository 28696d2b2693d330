#include <gtest/gtest.h>

#include <string>

#include "engine/content/PrintableText.h"

namespace engine::testing {
namespace {

TEST(PrintableText, WritesEveryByteThatIsNotWellFormedUtf8OrIsAControlCharacterAsHex) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain text, \"quoted\" and \\ kept", R"(plain text, "quoted" and \ kept)"},
        {"Café 日本 😀", "Café 日本 😀"},
        {"Caf\xC3", R"(Caf\xC3)"},                    // a sequence cut short at the end
        {"\xC3(", R"(\xC3()"},                        // a lead byte without its continuation
        {"\x80 alone", R"(\x80 alone)"},              // a continuation byte with no lead
        {"\xC0\xAF", R"(\xC0\xAF)"},                  // an overlong "/"
        {"\xE0\x80\xAF", R"(\xE0\x80\xAF)"},          // an overlong "/" in three bytes
        {"\xED\xA0\x80", R"(\xED\xA0\x80)"},          // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", R"(\xF4\x90\x80\x80)"},  // above U+10FFFF
        {"\xFF\xFE", R"(\xFF\xFE)"},
        {"\xE2\x82"
         "A",
         R"(\xE2\x82A)"},  // the good byte after a broken sequence stays
        {"line\nbreak\ttab\r", R"(line\x0Abreak\x09tab\x0D)"},
        {"nul \0 and del \x7F"s, R"(nul \x00 and del \x7F)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(PrintableText(c.text), c.shown);
    }
}

}  // namespace
}  // namespace engine::testing
