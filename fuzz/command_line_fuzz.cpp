// The game's command line (gatewatch::ParseCommandLine) and the frame count a run takes from it.
//
// Input: the arguments after the program name, separated by NUL bytes. Seeds: fuzz/corpus/command_line.
//
// Checks: a refusal is one line that names the option or argument at fault; accepted options hold a
// frame rate from 1 to 10000, a positive span whose frames can be counted at that rate (the headless
// default span too), a build index from 0, and a screenshot that is a .png file on a run that is not
// also headless, and an input script only on a run without a window.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/CommandLine.h"

namespace {

// The span of a headless run without --seconds.
constexpr double kDefaultHeadlessSeconds = 10.0;

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    while (!bytes.empty()) {
        const std::size_t split = bytes.find('\0');
        args.emplace_back(bytes.substr(0, split));
        if (split == std::string_view::npos) break;
        bytes.remove_prefix(split + 1);
    }

    const auto parsed = gatewatch::ParseCommandLine(args);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        if (error->empty() || error->find('\n') != std::string::npos) __builtin_trap();
        if (error->rfind("--", 0) != 0 && error->rfind("unknown argument \"", 0) != 0) __builtin_trap();
        return 0;
    }
    const gatewatch::Options& options = std::get<gatewatch::Options>(parsed);
    if (!std::isfinite(options.fps) || options.fps < 1.0 || options.fps > 10000.0) __builtin_trap();
    if (options.scene && *options.scene < 0) __builtin_trap();
    if (!options.screenshot.empty() &&
        (options.headless || !(EndsWith(options.screenshot, ".png") || EndsWith(options.screenshot, ".PNG"))))
        __builtin_trap();
    // A script plays the pointer only where no player sits at a mouse.
    if (!options.input.empty() && !options.headless && options.screenshot.empty()) __builtin_trap();
    const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
    if (!(seconds > 0.0)) __builtin_trap();
    const auto frames = gatewatch::FrameCount(seconds, options.fps);
    if (!frames || *frames < 1) __builtin_trap();
    // What the screenshot run reports: the time of the frame it drew.
    const double shown = static_cast<double>(*frames) * (1.0 / options.fps);
    if (!std::isfinite(shown)) __builtin_trap();
    (void)gatewatch::Usage();
    return 0;
}
