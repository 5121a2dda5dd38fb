// Analytics: the dependency check's status and continuation, and events written as typed JSON lines.
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/sdk/analytics/Analytics.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// Reads the file back line by line. A file that can't be opened gives an empty list, so the
// callers' size checks fail instead of the read itself, and a closing newline adds no empty last
// entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

class AnalyticsTest : public SdkTest {};

TEST_F(AnalyticsTest, EventsAreJsonLinesWithTheirParameterTypesKept) {
    Analytics::LogEvent(Analytics::kEventAppOpen);
    // One value of each kind: int, double, float, text and a 64-bit integer. 1 << 40 is
    // 1099511627776, too large for 32 bits, so a narrowed value would show.
    Analytics::LogEvent("GameOver", {{"score", 1234},
                                     {"ratio", 2.0},
                                     {"speed", 1.5f},
                                     {"who", "player2"},
                                     {"big", std::int64_t(1) << 40}});
    // A parameter alone doesn't save the event: three calls are made, and two lines are expected.
    Analytics::LogEvent("", {{"score", 1}});

    std::vector<std::string> lines = Lines(dir / "analytics.jsonl");
    // This has to be an ASSERT, as the code below indexes both lines.
    ASSERT_EQ(lines.size(), 2u) << "an event without a name is dropped";
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "app_open");
    // An event logged without parameters still carries an empty object, so a reader of the file
    // can rely on the key being there.
    EXPECT_TRUE(first["params"].is_object());
    EXPECT_TRUE(first["params"].empty());

    // The ordered variant keeps members as they stand in the text, where plain json would sort
    // them by key.
    auto over = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(over["event"], "GameOver");
    ASSERT_TRUE(over["timestamp"].is_string());
    std::string stamp = over["timestamp"];
    // Ten characters of date, the T, twelve of time with milliseconds and the Z add up to 24.
    EXPECT_EQ(stamp.size(), 24u) << stamp;  // 2024-05-01T12:34:56.789Z
    EXPECT_EQ(stamp.back(), 'Z');
    auto& params = over["params"];
    EXPECT_TRUE(params["score"].is_number_integer());
    EXPECT_EQ(params["score"], 1234);
    // If 2.0 were written as a bare 2, it would parse back as an integer and fail here.
    EXPECT_TRUE(params["ratio"].is_number_float());
    EXPECT_TRUE(params["speed"].is_number_float());
    // 1.5 is exact in binary, so widening the float to a double leaves it equal.
    EXPECT_EQ(params["speed"], 1.5);
    EXPECT_TRUE(params["who"].is_string());
    EXPECT_EQ(params["big"], std::int64_t(1) << 40);
    // On disk too, a double keeps its fraction and the order is the caller's.
    EXPECT_NE(lines[1].find(R"("params":{"score":1234,"ratio":2.0,"speed":1.5,"who":"player2")"),
              std::string::npos)
        << lines[1];
}

TEST_F(AnalyticsTest, ASettingMovesTheFile) {
    // The test doesn't create the "elsewhere" folder, so the line can be read back only if logging
    // makes the missing parent.
    auto file = dir / "elsewhere" / "events.jsonl";
    BuildSettings::Set("analytics.file", file.string());
    Analytics::LogEvent("TapToPlayButton");
    EXPECT_EQ(Lines(file).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, DependencyCheckContinuesOnTheFrameThreadWithTheConfiguredStatus) {
    struct Case {
        const char* setting;  // nullptr: as shipped
        DependencyStatus status;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, DependencyStatus::Available, "Available"},
        {"UnavailableMissing", DependencyStatus::UnavailableMissing, "UnavailableMissing"},
        {"UnavailableUpdating", DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
        {"nonsense", DependencyStatus::UnavailableOther, "UnavailableOther"},
    };
    // Settings made in one round stay for the next, so the shipped case has to come first, before
    // anything is set. The last case shows that an unknown word maps to UnavailableOther rather
    // than to Available.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "shipped");
        if (c.setting) BuildSettings::Set("analytics.dependencyStatus", c.setting);
        std::vector<std::string> seen;
        DependencyCheck check = Analytics::CheckAndFixDependenciesAsync();
        // The lambda holds a reference to this round's list, so the queue must be drained before
        // the round ends.
        check.ContinueOnFrameThread([&](DependencyStatus s) {
            EXPECT_TRUE(MainThread::IsFrameThread());
            seen.push_back(DependencyStatusName(s));
        });
        EXPECT_TRUE(seen.empty()) << "the continuation never runs inline";
        // Completion itself waits for the drain, not just the continuation.
        EXPECT_FALSE(check.IsCompleted());
        MainThread::Drain();
        // Comparing the whole list also proves that the continuation ran exactly once.
        ASSERT_EQ(seen, std::vector<std::string>{c.name});
        EXPECT_EQ(check.Result(), c.status);

        // A continuation added after the end still goes through the hand-off.
        check.ContinueOnFrameThread([&](DependencyStatus s) { seen.push_back(DependencyStatusName(s)); });
        EXPECT_EQ(seen.size(), 1u);
        MainThread::Drain();
        // Two entries, not three: the second drain runs the late continuation without repeating
        // the first.
        EXPECT_EQ(seen.size(), 2u);
    }
}
