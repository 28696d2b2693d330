#include "game/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace gatewatch {
namespace {

enum class Parsed { Number, NotANumber, TooLarge };

// A whole number in T's range, written in plain decimal digits with nothing around them.
template <class T>
Parsed ParseWhole(const std::string& text, T& out) {
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, out);
    if (ptr != last || text.empty()) return Parsed::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return text.front() == '-' ? Parsed::NotANumber : Parsed::TooLarge;
    return ec == std::errc() ? Parsed::Number : Parsed::NotANumber;
}

// A decimal number ("2.5", "1e3", "inf", "nan"). One too large for a double reads as infinity and one
// too small as 0, as the rest of the checks want them.
bool ParseReal(const std::string& text, double& out) {
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), last, out);
    if (ptr != last || text.empty()) return false;
    // from_chars accepted the whole text as a number out of range, so strtod rounds the same digits.
    if (ec == std::errc::result_out_of_range) out = std::strtod(text.c_str(), nullptr);
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

// `text` in double quotes, with control characters, quotes and backslashes escaped, so that an error
// about any argument stays one readable line and sends nothing to the terminal but text.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The shortest text that reads back as `value` ("60", "29.97").
std::string Shortest(double value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

}  // namespace

std::optional<long long> FrameCount(double seconds, double fps) noexcept {
    const double frame = 1.0 / fps;
    // The small allowance keeps a span that is a whole number of frames, such as 5 s at 60 fps, from
    // gaining a frame through rounding.
    const double frames = std::ceil(seconds / frame - 1e-9);
    // 2^63 is the first count a long long cannot hold; NaN fails the test as well.
    if (!(frames < 0x1p63)) return std::nullopt;
    return frames < 1.0 ? 1LL : static_cast<long long>(frames);
}

std::string Usage() {
    return "usage: gatewatch [--content DIR] [--prefs DIR] [--scene INDEX] [--headless | --screenshot "
           "FILE.png] "
           "[--seconds S] [--fps F] [--seed N] [--input SCRIPT.json]\n"
           "  without --headless or --screenshot the game opens in a window\n"
           "  --headless        no window, no sound, no player: a level starts itself (not with --input); "
           "stops after S seconds (10)\n"
           "  --screenshot F    no window: plays like --headless and writes the frame at S seconds to F\n"
           "  --input SCRIPT    with --headless or --screenshot: the script's timed presses, releases, "
           "clicks\n"
           "                    and moves are the player (a level waits for its start button)";
}

std::variant<Options, std::string> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    std::string secondsText;  // as given, for the message when it is too long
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
            if (ext != ".png" && ext != ".PNG")
                return "--screenshot: " + Quoted(text) + " is not a .png file";
            options.screenshot = text;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--input") {
            if (!value(text) || text.empty()) return "--input needs a script file";
            options.input = text;
        } else if (arg == "--content" || arg == "--prefs") {
            if (!value(text) || text.empty()) return arg + " needs a folder";
            (arg == "--content" ? options.contentDir : options.prefsDir) = text;
        } else if (arg == "--scene") {
            if (!value(text)) return "--scene needs a build index";
            int scene = -1;
            const Parsed parsed = ParseWhole(text, scene);
            if (parsed == Parsed::TooLarge)
                return "--scene: " + Quoted(text) + " is too large for a build index (at most " +
                       std::to_string(std::numeric_limits<int>::max()) + ")";
            if (parsed != Parsed::Number || scene < 0)
                return "--scene: " + Quoted(text) + " is not a build index (a whole number from 0)";
            options.scene = scene;
        } else if (arg == "--seconds") {
            if (!value(text)) return "--seconds needs a number of seconds";
            double seconds = 0.0;
            // Infinity passes here and is refused below as more frames than a run can count.
            if (!ParseReal(text, seconds) || std::isnan(seconds) || seconds <= 0.0)
                return "--seconds: " + Quoted(text) + " is not a positive number of seconds";
            options.seconds = seconds;
            secondsText = text;
        } else if (arg == "--fps") {
            if (!value(text)) return "--fps needs a frame rate";
            if (!ParseReal(text, options.fps) || !std::isfinite(options.fps) || options.fps < 1.0 ||
                options.fps > 10000.0)
                return "--fps: " + Quoted(text) + " is not a frame rate from 1 to 10000";
        } else if (arg == "--seed") {
            if (!value(text)) return "--seed needs a number";
            std::uint64_t seed = 0;
            const Parsed parsed = ParseWhole(text, seed);
            if (parsed == Parsed::TooLarge)
                return "--seed: " + Quoted(text) + " is too large for a seed (at most " +
                       std::to_string(std::numeric_limits<std::uint64_t>::max()) + ")";
            if (parsed != Parsed::Number) return "--seed: " + Quoted(text) + " is not a whole number from 0";
            options.seed = seed;
        } else {
            return "unknown argument " + Quoted(arg);
        }
    }
    // Checked once every option is read: --fps may come after --seconds.
    if (options.seconds && !FrameCount(*options.seconds, options.fps))
        return "--seconds: " + Quoted(secondsText) + " at --fps " + Shortest(options.fps) +
               " is more frames than a run can count (at most " +
               std::to_string(std::numeric_limits<long long>::max()) + " frames)";
    if (options.headless && !options.screenshot.empty())
        return "--headless and --screenshot cannot go together (a screenshot run has no window already)";
    if (!options.input.empty() && !options.headless && options.screenshot.empty())
        return "--input " + Quoted(options.input) +
               " plays a script only with --headless or --screenshot (in a window the player is the one at "
               "the mouse)";
    return options;
}

}  // namespace gatewatch
