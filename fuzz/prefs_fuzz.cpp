// Feeds arbitrary bytes to the preference file reader. Whatever it accepts must write back to a
// file that reads as the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const engine::PreferenceParseResult parsed = engine::PreferenceFile::Parse(bytes);
    if (!parsed) {
        if (parsed.error.empty()) __builtin_trap();  // A refusal must say why.
        return 0;
    }
    const engine::PreferenceParseResult again =
        engine::PreferenceFile::Parse(engine::PreferenceFile::Serialise(*parsed.entries));
    if (!again || !engine::PreferenceFile::SameEntries(*again.entries, *parsed.entries)) __builtin_trap();
    return 0;
}
