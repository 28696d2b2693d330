#pragma once

#include <string_view>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {

/// What the running program knows about itself from its build and its platform.
class Application {
public:
    /// The game's version as the build names it (the project version in CMakeLists.txt), e.g. "0.1.0".
    [[nodiscard]] static std::string_view Version() noexcept;

    /// Whether the game runs on a phone or a tablet, where the pointer is a finger.
    [[nodiscard]] static constexpr bool IsMobilePlatform() noexcept {
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
        return true;
#else
        return false;
#endif
    }
};

}  // namespace engine
