/*
 * Checks how command-line arguments become run options, and how a span in seconds becomes a number
 * of frames. Parsing yields a variant: an Options value when the arguments are accepted, or one
 * line of error text when they are refused. The tests therefore establish which alternative is
 * held before they read it. Tables of cases pin the exact error wording and the numeric limits,
 * including spans refused during parsing because their frame count would not fit. The last test
 * calls the frame counting directly, without going through the parser.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/CommandLine.h"

namespace gatewatch {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    // The seed is 2^64 - 1, the largest value accepted; the rejection table below tries the next
    // number up. It would not survive a trip through a signed 64-bit integer or a double.
    auto result = ParseCommandLine({"--content", "c", "--prefs", "p", "--scene", "1", "--headless",
                                    "--seconds", "2.5", "--fps", "30", "--seed", "18446744073709551615"});
    // The streamed std::get runs only when the assertion fails, so it does not throw on success.
    // ASSERT rather than EXPECT matters here: it leaves the test before the std::get<Options>
    // below could throw on an error result.
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << std::get<std::string>(result);
    const Options& o = std::get<Options>(result);
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.prefsDir, "p");
    EXPECT_EQ(o.scene, 1);
    EXPECT_TRUE(o.headless);
    // Exact comparison is fine for these doubles, since 2.5 and 30 both have exact binary forms.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fps, 30.0);
    EXPECT_EQ(o.seed, 18446744073709551615ull);

    auto shot = ParseCommandLine({"--screenshot", "out/battle.png", "--seconds", "20"});
    ASSERT_TRUE(std::holds_alternative<Options>(shot)) << std::get<std::string>(shot);
    EXPECT_EQ(std::get<Options>(shot).screenshot, "out/battle.png");
    // The scene is optional, so leaving it out stays distinguishable from asking for build index
    // 0.
    EXPECT_FALSE(std::get<Options>(shot).scene.has_value()) << "no --scene: the game picks where it opens";

    // A script plays the pointer in either run without a window.
    for (const char* run : {"--headless", "--screenshot"}) {
        // The script comes before the option that permits it, so whether the pair is allowed
        // cannot be decided at the moment --input is read.
        std::vector<std::string> args{"--input", "run/start.json", run};
        // Only --screenshot takes a value; --headless stands alone.
        if (std::string(run) == "--screenshot") args.push_back("shot.png");
        auto scripted = ParseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<Options>(scripted)) << std::get<std::string>(scripted);
        EXPECT_EQ(std::get<Options>(scripted).input, "run/start.json") << run;
    }
}

// The full text is compared, so rewording a message in the parser means changing its row here too.
TEST(CommandLine, RejectsBadArgumentsWithOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several rows sit just past a limit: 2147483648 is one more than the largest int, and
    // 18446744073709551616 is 2^64. A negative number too low for an int, -2147483649, is still
    // reported as not being an index rather than as too large. 1e-400 is too small for a double,
    // yet it gets the not-positive message with the typed text quoted, not a rounded 0. An empty
    // value for --content or --input gets the same kind of error as a missing one.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
        // What the player typed is shown on one line, control characters written out.
        {{"--frobnicate\n\x1b[2J\t"}, "unknown argument \"--frobnicate\\n\\x1b[2J\\t\""},
        {{"--screenshot", "say \"cheese\".jpg"},
         "--screenshot: \"say \\\"cheese\\\".jpg\" is not a .png file"},
        {{"--scene"}, "--scene needs a build index"},
        {{"--scene", "-1"}, "--scene: \"-1\" is not a build index (a whole number from 0)"},
        {{"--scene", "1x"}, "--scene: \"1x\" is not a build index (a whole number from 0)"},
        {{"--scene", "2147483648"},
         "--scene: \"2147483648\" is too large for a build index (at most 2147483647)"},
        {{"--scene", "-2147483649"}, "--scene: \"-2147483649\" is not a build index (a whole number from 0)"},
        {{"--seconds", "0"}, "--seconds: \"0\" is not a positive number of seconds"},
        {{"--seconds", "nan"}, "--seconds: \"nan\" is not a positive number of seconds"},
        {{"--seconds", "-2"}, "--seconds: \"-2\" is not a positive number of seconds"},
        {{"--seconds", "-inf"}, "--seconds: \"-inf\" is not a positive number of seconds"},
        {{"--seconds", "1e-400"}, "--seconds: \"1e-400\" is not a positive number of seconds"},
        {{"--fps", "0.5"}, "--fps: \"0.5\" is not a frame rate from 1 to 10000"},
        {{"--fps", "0"}, "--fps: \"0\" is not a frame rate from 1 to 10000"},
        {{"--fps", "-60"}, "--fps: \"-60\" is not a frame rate from 1 to 10000"},
        {{"--fps", "nan"}, "--fps: \"nan\" is not a frame rate from 1 to 10000"},
        {{"--fps", "inf"}, "--fps: \"inf\" is not a frame rate from 1 to 10000"},
        {{"--fps", "1e400"}, "--fps: \"1e400\" is not a frame rate from 1 to 10000"},
        {{"--fps", "10001"}, "--fps: \"10001\" is not a frame rate from 1 to 10000"},
        {{"--seed", "-3"}, "--seed: \"-3\" is not a whole number from 0"},
        {{"--seed", "1.5"}, "--seed: \"1.5\" is not a whole number from 0"},
        {{"--seed", "18446744073709551616"},
         "--seed: \"18446744073709551616\" is too large for a seed (at most 18446744073709551615)"},
        {{"--content", ""}, "--content needs a folder"},
        {{"--prefs"}, "--prefs needs a folder"},
        {{"--screenshot"}, "--screenshot needs a .png file"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: \"shot.jpg\" is not a .png file"},
        {{"--input"}, "--input needs a script file"},
        {{"--headless", "--input", ""}, "--input needs a script file"},
        // A window has a player at its mouse; a script beside one would fight it.
        {{"--input", "start.json"},
         "--input \"start.json\" plays a script only with --headless or --screenshot (in a window the player "
         "is the one at the mouse)"},
        {{"--headless", "--screenshot", "a.png"},
         "--headless and --screenshot cannot go together (a screenshot run has no window already)"},
    };
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.args);
        // The first argument labels a failing row, so each row needs at least one.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.args[0];
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }
}

// A span whose frames cannot be counted used to run one frame and succeed; it is refused, at the frame
// rate in force wherever --fps stands.
TEST(CommandLine, RefusesSpansOfMoreFramesThanARunCanCount) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The limit is 2^63 - 1, about 9.22e18 frames. With 1e17 seconds at 100 frames per second the
    // count is 1e19, which is over it. Rows without --fps are judged at the default of 60, which
    // the message names. Infinity and 1e400 are refused for their frame count here, whereas -inf
    // in the table above fails as not positive.
    const Case cases[] = {
        {{"--headless", "--seconds", "1e30"},
         "--seconds: \"1e30\" at --fps 60 is more frames than a run can count (at most 9223372036854775807 "
         "frames)"},
        {{"--seconds", "inf"},
         "--seconds: \"inf\" at --fps 60 is more frames than a run can count (at most 9223372036854775807 "
         "frames)"},
        {{"--seconds", "1e400"},
         "--seconds: \"1e400\" at --fps 60 is more frames than a run can count (at most 9223372036854775807 "
         "frames)"},
        {{"--seconds", "1e17", "--fps", "100"},
         "--seconds: \"1e17\" at --fps 100 is more frames than a run can count (at most 9223372036854775807 "
         "frames)"},
        {{"--fps", "29.97", "--seconds", "1e18"},
         "--seconds: \"1e18\" at --fps 29.97 is more frames than a run can count (at most "
         "9223372036854775807 frames)"},
    };
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.args);
        // The second argument is the label here, so rows need at least two.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.args[1];
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }

    // The same spans at a frame rate whose count fits are fine.
    const std::vector<std::string> fitting[] = {{"--seconds", "1e17", "--fps", "60"},
                                                {"--seconds", "1.5e17"}};
    // At 60 frames per second, 1e17 seconds make 6e18 frames and 1.5e17 make 9e18, both under the
    // limit. The second row leaves out --fps, so it also depends on the default rate.
    for (const auto& args : fitting) {
        auto result = ParseCommandLine(args);
        EXPECT_TRUE(std::holds_alternative<Options>(result)) << std::get<std::string>(result);
    }
}

// The count is rounded up to whole frames: 5.01 seconds at 1 frame per second take 6, because 5
// would stop short of the span.
TEST(CommandLine, CountsTheFramesThatReachTheSpan) {
    struct Case {
        double seconds;
        double fps;
        // Empty means the count does not fit in a long long. A returned 0 or a clamped maximum
        // would not compare equal to it.
        std::optional<long long> frames;
    };
    const Case cases[] = {
        {5.0, 60.0, 300},   // a whole number of frames gains none through rounding
        {10.0, 60.0, 600},  // the headless run without --seconds
        {2.5, 30.0, 75},
        {0.001, 60.0, 1},  // shorter than a frame: one frame
        {1.0, 10000.0, 10000},
        {5.01, 1.0, 6},                                       // the last frame passes the end
        {9223372036854774784.0, 1.0, 9223372036854774784LL},  // the largest count a double reaches below 2^63
        {9223372036854775808.0, 1.0, std::nullopt},           // 2^63 frames do not fit
        {1e30, 60.0, std::nullopt},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed span and rate tell
    // which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(FrameCount(c.seconds, c.fps), c.frames) << c.seconds << " s at " << c.fps;
}

}  // namespace
}  // namespace gatewatch
