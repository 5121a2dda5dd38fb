// The bot plays a windowed run as it plays a headless one: a run of set frames in the window steps
// by the fixed frame time, so its trace is the headless run's, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app/GameProcess.h"
#include "tests/frontend/XvfbDisplay.h"

namespace {

class WindowedRun : public testing_support::GameFolderTest {
  protected:
    WindowedRun() : GameFolderTest("sprintway-windowed-") {}
};

TEST_F(WindowedRun, TheBotPlaysTheWindowedRunFrameForFrameAsHeadless) {
    frontend_test::XvfbDisplay& display = frontend_test::XvfbDisplay::Shared();
    if (!display.Ready()) GTEST_SKIP() << display.Problem();
    const std::vector<std::string> run = {"--scene",
                                          "Game_Runner",
                                          "--road",
                                          "City",
                                          "--bot",
                                          "--seed",
                                          "3",
                                          "--frames",
                                          "600",
                                          "--set",
                                          "serverTime.url=offline:"};
    std::string err;
    std::vector<std::string> headless = run, windowed = run;
    headless.insert(headless.end(), {"--headless", "--trace", Path("headless.trace").string()});
    windowed.insert(windowed.end(), {"--trace", Path("windowed.trace").string()});
    ASSERT_EQ(Run(headless, "headless", err), 0) << err;
    {
        // Mesa's software driver is unloaded at exit with a few blocks still its own, which a leak
        // check of the windowed run would blame on the game; the headless run above is checked in full.
        const char* before = std::getenv("ASAN_OPTIONS");
        std::string kept = before ? before : "";
        setenv("ASAN_OPTIONS", (kept.empty() ? "detect_leaks=0" : kept + ":detect_leaks=0").c_str(), 1);
        int code = Run(windowed, "windowed", err);
        if (before)
            setenv("ASAN_OPTIONS", kept.c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
        ASSERT_EQ(code, 0) << err;
    }

    const std::string expected = testing_support::ReadFile(Path("headless.trace"));
    const std::string traced = testing_support::ReadFile(Path("windowed.trace"));
    ASSERT_FALSE(expected.empty());
    std::istringstream lines(expected);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        last = line;
    nlohmann::json end = nlohmann::json::parse(last);
    EXPECT_EQ(end["currentGameMenu"], "game") << "the bot pressed Play";
    EXPECT_GT(end["score"].get<double>(), 0);
    EXPECT_TRUE(traced == expected) << "the windowed run left the headless one";
}

}  // namespace
