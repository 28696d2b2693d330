#include "game/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gatewatch {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

}  // namespace

std::string Usage() {
    return "usage: gatewatch [--content DIR] [--prefs DIR] [--scene INDEX] [--headless | --screenshot "
           "FILE.png] "
           "[--seconds S] [--fps F] [--seed N]\n"
           "  without --headless or --screenshot the game opens in a window\n"
           "  --headless        no window, no sound, no player: a level starts itself; stops after S seconds "
           "(10)\n"
           "  --screenshot F    no window: plays like --headless and writes the frame at S seconds to F";
}

std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--screenshot") {
            if (!value(text) || text.empty()) return "--screenshot needs a .png file";
            const std::string ext = text.size() >= 4 ? text.substr(text.size() - 4) : std::string();
            if (ext != ".png" && ext != ".PNG") return "--screenshot: \"" + text + "\" is not a .png file";
            options.screenshot = text;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--content" || arg == "--prefs") {
            if (!value(text) || text.empty()) return arg + " needs a folder";
            (arg == "--content" ? options.contentDir : options.prefsDir) = text;
        } else if (arg == "--scene") {
            if (!value(text)) return "--scene needs a build index";
            int scene = -1;
            if (!ParseNumber(text, scene) || scene < 0)
                return "--scene: \"" + text + "\" is not a build index (a whole number from 0)";
            options.scene = scene;
        } else if (arg == "--seconds") {
            if (!value(text)) return "--seconds needs a number of seconds";
            double seconds = 0.0;
            if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds <= 0.0)
                return "--seconds: \"" + text + "\" is not a positive number of seconds";
            options.seconds = seconds;
        } else if (arg == "--fps") {
            if (!value(text)) return "--fps needs a frame rate";
            if (!ParseNumber(text, options.fps) || !std::isfinite(options.fps) || options.fps < 1.0 ||
                options.fps > 10000.0)
                return "--fps: \"" + text + "\" is not a frame rate from 1 to 10000";
        } else if (arg == "--seed") {
            if (!value(text)) return "--seed needs a number";
            std::uint64_t seed = 0;
            if (!ParseNumber(text, seed)) return "--seed: \"" + text + "\" is not a whole number from 0";
            options.seed = seed;
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    if (options.headless && !options.screenshot.empty())
        return "--headless and --screenshot cannot go together (a screenshot run has no window already)";
    return options;
}

}  // namespace gatewatch
