/*
 * Checks engine::Base64Encode and engine::Base64Decode against fixed pairs of plain and encoded
 * text, against each other over all byte values, and then against malformed text, for which the
 * decoder must return an empty optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Base64.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardExamples) {
    // The examples of the Base64 standard.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(engine::Base64Encode(Bytes(plain)), encoded);
        EXPECT_EQ(engine::Base64Decode(encoded), Bytes(plain));
    }
    // 256 is 85 * 3 + 1, so this round trip also ends in a padded group.
    const std::vector<std::uint8_t> all = [] {
        std::vector<std::uint8_t> b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
        return b;
    }();
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(all)), all) << "every byte value survives";
}

TEST(Base64, RefusesWhatIsNotBase64) {
    // "Zh==" differs from the valid "Zg==" only in bits the padding discards (h is 33, g is 32);
    // accepting it would give one byte two spellings.
    for (const char* text :
         {"Zg=", "Zg", "Z===", "Zg==Zg==", "Zm9v!A==", "Zh==", "Zm9=", "=Zm9", "Zm=v", "Zm 9v"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(engine::Base64Decode(text).has_value());
    }
}

}  // namespace
