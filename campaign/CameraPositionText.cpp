#include "campaign/CameraPositionText.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Base64.h"

namespace campaign {
namespace {

// The tag byte of a list of floats.
constexpr std::uint8_t kFloatListTag = 0;
constexpr std::size_t kFloatBytes = 4;

// Bytes are put together by shifting, so the text means the same on a host of either byte order.
void PutFloat(std::vector<std::uint8_t>& bytes, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kFloatBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

float GetFloat(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kFloatBytes; ++i)
        bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

std::string Malformed(const std::string& why) {
    return std::string("LevelSelectionLogic: the saved \"") + std::string(kCurrentCamPosKey) +
           "\" is malformed (" + why + "), so the map camera keeps its own default";
}

const char* AxisName(std::size_t index) {
    switch (index) {
        case 0:
            return " (x)";
        case 1:
            return " (y)";
        case 2:
            return " (z)";
        default:
            return "";
    }
}

}  // namespace

std::string CameraPositionText::Encode(const engine::Vector3& position) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 3 * kFloatBytes);
    bytes.push_back(kFloatListTag);
    PutFloat(bytes, position.x);
    PutFloat(bytes, position.y);
    PutFloat(bytes, position.z);
    return engine::Base64Encode(bytes);
}

CameraPositionText::Read CameraPositionText::Decode(std::string_view text) {
    Read read;
    const std::optional<std::vector<std::uint8_t>> decoded = engine::Base64Decode(text);
    if (!decoded) {
        read.error = Malformed("not valid Base64");
        return read;
    }
    const std::vector<std::uint8_t>& bytes = *decoded;
    if (bytes.empty() || (bytes.size() - 1) % kFloatBytes != 0) {
        read.error = Malformed(std::to_string(bytes.size()) +
                               " bytes, not a tag byte followed by whole 4-byte floats");
        return read;
    }
    if (bytes[0] != kFloatListTag) {
        read.error =
            Malformed("its tag byte is " + std::to_string(bytes[0]) + ", not 0 for a list of floats");
        return read;
    }
    const std::size_t count = (bytes.size() - 1) / kFloatBytes;
    std::vector<float> floats;
    floats.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float value = GetFloat(bytes, 1 + i * kFloatBytes);
        // NaN slips through the camera's pan limits unclamped, and neither it nor an infinity is a place
        // the player left the camera: the text was damaged, not written by the map.
        if (!std::isfinite(value)) {
            read.error =
                Malformed("float " + std::to_string(i + 1) + AxisName(i) + " is not a finite number");
            return read;
        }
        floats.push_back(value);
    }
    read.position = count < 3 ? engine::Vector3{} : engine::Vector3{floats[0], floats[1], floats[2]};
    return read;
}

}  // namespace campaign
