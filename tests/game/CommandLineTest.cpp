#include <gtest/gtest.h>

#include "game/CommandLine.h"

namespace gatewatch {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto result = ParseCommandLine({"--content", "c", "--prefs", "p", "--scene", "1", "--headless",
                                    "--seconds", "2.5", "--fps", "30", "--seed", "18446744073709551615"});
    ASSERT_TRUE(std::holds_alternative<Options>(result)) << std::get<std::string>(result);
    const Options& o = std::get<Options>(result);
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.prefsDir, "p");
    EXPECT_EQ(o.scene, 1);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.fps, 30.0);
    EXPECT_EQ(o.seed, 18446744073709551615ull);

    auto shot = ParseCommandLine({"--screenshot", "out/battle.png", "--seconds", "20"});
    ASSERT_TRUE(std::holds_alternative<Options>(shot)) << std::get<std::string>(shot);
    EXPECT_EQ(std::get<Options>(shot).screenshot, "out/battle.png");
    EXPECT_FALSE(std::get<Options>(shot).scene.has_value()) << "no --scene: the game picks where it opens";
}

TEST(CommandLine, RejectsBadArgumentsWithOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown argument \"--frobnicate\""},
        {{"--scene"}, "--scene needs a build index"},
        {{"--scene", "-1"}, "--scene: \"-1\" is not a build index (a whole number from 0)"},
        {{"--scene", "1x"}, "--scene: \"1x\" is not a build index (a whole number from 0)"},
        {{"--seconds", "0"}, "--seconds: \"0\" is not a positive number of seconds"},
        {{"--seconds", "nan"}, "--seconds: \"nan\" is not a positive number of seconds"},
        {{"--fps", "0.5"}, "--fps: \"0.5\" is not a frame rate from 1 to 10000"},
        {{"--seed", "-3"}, "--seed: \"-3\" is not a whole number from 0"},
        {{"--content", ""}, "--content needs a folder"},
        {{"--prefs"}, "--prefs needs a folder"},
        {{"--screenshot"}, "--screenshot needs a .png file"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: \"shot.jpg\" is not a .png file"},
        {{"--headless", "--screenshot", "a.png"},
         "--headless and --screenshot cannot go together (a screenshot run has no window already)"},
    };
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.args[0];
        EXPECT_EQ(std::get<std::string>(result), c.error);
    }
}

}  // namespace
}  // namespace gatewatch
