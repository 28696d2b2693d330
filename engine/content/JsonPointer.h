#pragma once

#include <string>
#include <string_view>

namespace engine {

/// One member name written as a JSON Pointer step ("~" as "~0", "/" as "~1"), for error paths.
[[nodiscard]] inline std::string EscapeJsonPointer(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
