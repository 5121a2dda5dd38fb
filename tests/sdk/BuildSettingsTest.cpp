// Build settings: the shipped file, the three layers and their precedence, typed reads.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/sdk/BuildSettingKeys.h"
#include "tests/sdk/SdkTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace platform;
using sdk_testing::SdkTest;

// Cleans up what outlives a single test, namely environment variables and the log listener, and
// gathers warnings so that tests can check what was reported.
class BuildSettingsTest : public SdkTest {
  protected:
    void TearDown() override {
        // The environment belongs to the whole process, so a variable left behind could override
        // settings in a later test. Unsetting one that was never set does no harm.
        for (const char* name :
             {"SPRINTWAY_COLOUR", "SPRINTWAY_ADS_NETWORK_LATENCYSECONDS", "SPRINTWAY_LIVES"})
            unsetenv(name);
        // Zero stands for no listener. The lambda holds this fixture's pointer, so it has to be
        // removed before the fixture is destroyed.
        if (listener) Log::RemoveListener(listener);
        SdkTest::TearDown();
    }
    void CaptureWarnings() {
        listener = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(message);
        });
    }
    // Looks for a fragment in any warning gathered so far. The list isn't emptied during a test,
    // so a check that something was not reported must come before the step that reports it.
    bool Warned(const std::string& part) const {
        for (auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    int listener = 0;
    std::vector<std::string> warnings;
};

TEST_F(BuildSettingsTest, ShippedFileHasEveryKeyTheCodeReadsAndOnlyFakeIds) {
    // The list is kept by hand: a new key is covered only once it is added here.
    for (const char* key : {settings::kAdsAppId,
                            settings::kAdsBannerUnitId,
                            settings::kWebConnectTimeoutMs,
                            settings::kWebReadTimeoutMs,
                            settings::kAdsInterstitialUnitId,
                            settings::kAdsRewardedUnitId,
                            settings::kAdsTargetingKeyword,
                            settings::kAdsFillRate,
                            settings::kAdsLatencySeconds,
                            settings::kAdsOffline,
                            settings::kAdsShowFails,
                            settings::kAdsSeed,
                            settings::kAdsInterstitialSeconds,
                            settings::kAdsRewardedSeconds,
                            settings::kAnalyticsStatus,
                            settings::kAnalyticsFile,
                            settings::kLeaderboardId,
                            settings::kSignInSucceeds,
                            settings::kPlayerName,
                            settings::kLeaderboardDatabase,
                            settings::kServerTimeUrl,
                            settings::kStoreLinkPrefix,
                            settings::kPromotedPackage,
                            settings::kInstalledPackages,
                            settings::kInstalledPackagesError})
        EXPECT_TRUE(BuildSettings::Has(key)) << key;
    for (const char* key : {settings::kAdsAppId, settings::kAdsBannerUnitId, settings::kAdsInterstitialUnitId,
                            settings::kAdsRewardedUnitId, settings::kLeaderboardId})
        EXPECT_EQ(BuildSettings::GetString(key).rfind("test-", 0), 0u) << key << ": only clearly fake ids";
    EXPECT_EQ(BuildSettings::GetString(settings::kServerTimeUrl), "http://127.0.0.1:8089/");
    // The fallbacks here differ from the shipped values, so a missing key can't pass by returning
    // its default.
    EXPECT_EQ(BuildSettings::GetFloat(settings::kAdsFillRate, -1), 1.0f);
    EXPECT_FALSE(BuildSettings::GetBool(settings::kAdsOffline, true));
    EXPECT_EQ(BuildSettings::GetInt(settings::kAdsSeed, -1), 1);
}

TEST_F(BuildSettingsTest, EnvironmentOverridesTheFileAndSetOverridesBoth) {
    ASSERT_TRUE(BuildSettings::LoadText(
        R"({"colour": "file", "ads.network.latencySeconds": 0.5, "lives": 3, "sound": true})"));
    // Setting a variable has no effect by itself; the first read below still gives the file's
    // value until ApplyEnvironment runs.
    setenv("SPRINTWAY_COLOUR", "environment", 1);
    setenv("SPRINTWAY_ADS_NETWORK_LATENCYSECONDS", "0.25", 1);
    // The name is the prefix plus the key in capitals with dots turned into underscores. Capitals
    // inside a word add no break, so latencySeconds becomes LATENCYSECONDS.
    EXPECT_EQ(BuildSettings::EnvironmentName("ads.network.latencySeconds"),
              "SPRINTWAY_ADS_NETWORK_LATENCYSECONDS");

    EXPECT_EQ(BuildSettings::GetString("colour"), "file");
    BuildSettings::ApplyEnvironment();
    EXPECT_EQ(BuildSettings::GetString("colour"), "environment");
    EXPECT_EQ(BuildSettings::GetFloat("ads.network.latencySeconds"), 0.25f);
    EXPECT_EQ(BuildSettings::GetInt("lives"), 3) << "no variable: the file's value stays";

    BuildSettings::Set("colour", "command line");
    // Set takes text, and the typed read converts it, so "5" comes back as the integer 5.
    BuildSettings::Set("lives", "5");
    EXPECT_EQ(BuildSettings::GetString("colour"), "command line");
    EXPECT_EQ(BuildSettings::GetInt("lives"), 5);

    // The layers are kept apart: a file loaded again, or the environment read again, changes nothing above.
    ASSERT_TRUE(BuildSettings::LoadText(R"({"colour": "second file", "lives": 1})"));
    BuildSettings::ApplyEnvironment();
    EXPECT_EQ(BuildSettings::GetString("colour"), "command line");
    EXPECT_EQ(BuildSettings::GetInt("lives"), 5);
}

TEST_F(BuildSettingsTest, TypedReadsFallBackOnMissingOrUnreadableValues) {
    CaptureWarnings();
    ASSERT_TRUE(BuildSettings::LoadText(
        R"({"n": 7, "f": 0.25, "b": false, "s": "text", "yes": "yes", "nested": {"a": 1}, "list": [1]})"));
    EXPECT_TRUE(Warned("nested")) << "objects and lists are not settings";
    EXPECT_FALSE(BuildSettings::Has("nested"));
    EXPECT_FALSE(BuildSettings::Has("list"));

    EXPECT_EQ(BuildSettings::GetInt("n"), 7);
    EXPECT_EQ(BuildSettings::GetFloat("n"), 7.0f);
    EXPECT_EQ(BuildSettings::GetFloat("f"), 0.25f);
    EXPECT_FALSE(BuildSettings::GetBool("b", true));
    EXPECT_TRUE(BuildSettings::GetBool("yes"));
    EXPECT_EQ(BuildSettings::GetString("n"), "7");
    EXPECT_EQ(BuildSettings::GetInt("missing", 42), 42);
    EXPECT_EQ(BuildSettings::GetString("missing", "dflt"), "dflt");

    EXPECT_EQ(BuildSettings::GetInt("f", -1), -1) << "0.25 is not an integer";
    EXPECT_EQ(BuildSettings::GetBool("s", true), true);
    EXPECT_TRUE(Warned("'f'"));
    EXPECT_TRUE(Warned("'s'"));

    BuildSettings::Set("f", "lots");
    EXPECT_EQ(BuildSettings::GetFloat("f", 9), 9.0f);
    EXPECT_FALSE(Warned("not in the settings file"));
    BuildSettings::Set("brand.new", "1");
    EXPECT_TRUE(Warned("'brand.new' is not in the settings file")) << "unknown keys are kept but reported";
    EXPECT_EQ(BuildSettings::GetInt("brand.new"), 1);

    // A latency or a rate of infinity would stall what reads it.
    for (const char* notFinite : {"inf", "-inf", "nan", "infinity", "1e39"}) {
        BuildSettings::Set("f", notFinite);
        EXPECT_EQ(BuildSettings::GetFloat("f", 0.5f), 0.5f) << notFinite;
        EXPECT_TRUE(Warned(std::string("\"") + notFinite + "\" is not a finite number")) << notFinite;
    }
}

TEST_F(BuildSettingsTest, ABrokenFileIsRefusedAndKeepsWhatWasLoaded) {
    ASSERT_TRUE(BuildSettings::LoadText(R"({"kept": "yes"})"));
    // An unfinished object, an array, a bare string and empty text. The middle two are valid JSON,
    // so the top level must also be an object.
    for (const char* bad : {"{\"unclosed\": ", "[1, 2]", "\"text\"", ""})
        EXPECT_FALSE(BuildSettings::LoadText(bad)) << bad;
    {
        testing_support::LogCapture log;
        // The bad word tru stands on the third line of this text, which is where the message has
        // to point. The second argument supplies the name shown in that message.
        EXPECT_FALSE(BuildSettings::LoadText("{\n  \"a\": 1,\n  \"b\": tru }", "settings.json"));
        EXPECT_NE(log.All().find("settings.json: not valid JSON"), std::string::npos) << log.All();
        EXPECT_NE(log.All().find("line 3, column"), std::string::npos)
            << "the place of the fault: " << log.All();
    }
    // Five failed loads have come between, and the value from the first still reads back.
    EXPECT_EQ(BuildSettings::GetString("kept"), "yes");
    // A missing file is reported through the return value rather than by an exception.
    EXPECT_FALSE(BuildSettings::Load(dir / "no-such-file.json"));
}
