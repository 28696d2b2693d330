#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace campaign {

/// The preference key under which the map keeps where its camera stood when a level was started.
inline constexpr std::string_view kCurrentCamPosKey = "currentCamPos";

/// The map camera's position as the preference text holds it: the standard Base64 text (with "="
/// padding) of a tag byte 0 (a list of floats) followed by x, y and z as IEEE-754 single-precision
/// floats, each little-endian. Three floats make 13 bytes, so the text is 20 characters ending in "==".
class CameraPositionText {
public:
    CameraPositionText() = delete;

    /// What reading a stored text gave: a position, or why the text is malformed.
    struct Read {
        /// The position; absent when the text is malformed. Fewer than three floats read as the zero
        /// vector, which the camera takes as "stay where you are".
        std::optional<engine::Vector3> position;
        /// Empty when a position was read; otherwise a whole sentence naming the key and the fault.
        std::string error;
    };

    /// The 20-character text of `position`.
    [[nodiscard]] static std::string Encode(const engine::Vector3& position);
    /// Reads a stored text. Malformed: not valid Base64, a byte count that is not one tag byte followed
    /// by whole 4-byte floats, a tag other than 0, or a float that is NaN or infinite.
    [[nodiscard]] static Read Decode(std::string_view text);
};

}  // namespace campaign
