#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gatewatch {

/// What the command line asks of one run of the game.
struct Options {
    std::string contentDir;    ///< empty: the built-in default
    std::string prefsDir;      ///< empty: the user's data folder
    std::optional<int> scene;  ///< absent: the level map, or the first level while there is no map
    bool headless = false;
    std::string screenshot;         ///< a PNG file: draw the frame at `seconds` off-screen into it and stop
    std::optional<double> seconds;  ///< absent: headless runs a default span, a window runs until closed
    double fps = 60.0;
    std::optional<std::uint64_t> seed;
    std::string input;  ///< an input script that plays the pointer in a headless or screenshot run
    bool help = false;
};

/// Parses the arguments after the program name. Returns the options or one line that says what is wrong.
/// Options that parse always give a frame count (FrameCount of `seconds` at `fps`).
[[nodiscard]] std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& args);

/// The number of frames of 1/`fps` seconds that a run of `seconds` plays (the last frame reaches or
/// passes the end; at least one). Nothing when that count is more than a run can count.
[[nodiscard]] std::optional<long long> FrameCount(double seconds, double fps) noexcept;

/// The usage text.
[[nodiscard]] std::string Usage();

}  // namespace gatewatch
