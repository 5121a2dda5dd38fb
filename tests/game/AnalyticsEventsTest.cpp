// Analytics events: the start-up check, typed parameters as sent and as echoed, button events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/ads/Anal.h"
#include "game/ads/RegisterAds.h"
#include "game/ads/UIButtonSendAnal.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/SdkFrame.h"
#include "platform/ui/Button.h"
#include "tests/support/LogCapture.h"

using namespace platform;
using Game::Scripts::Anal;
using Game::Scripts::AnalParameters;
using Game::Scripts::AnalValue;

namespace {

struct AnalyticsFixture {
    AnalyticsFixture() {
        file = std::filesystem::temp_directory_path() /
               ("sprintway-anal-" + std::to_string(::getpid()) + ".jsonl");
        std::filesystem::remove(file);
        BuildSettings::Clear();
        BuildSettings::Set("analytics.file", file.string());
        RegisterAds();
    }
    ~AnalyticsFixture() {
        BuildSettings::Clear();
        std::filesystem::remove(file);
    }
    std::vector<std::string> SentLines() const {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    bool Logged(const std::string& text, LogType type) const { return log.Has(text, type); }
    testing_support::LogCapture log;
    std::filesystem::path file;
    Engine engine{EngineConfig{std::string(SPRINTWAY_FIXTURES_DIR) + "/assets"}};
};

}  // namespace

TEST(Analytics, MadeBeforeTheFirstSceneAndReportsTheAppStart) {
    AnalyticsFixture f;
    f.engine.System<SdkFrame>();
    ASSERT_TRUE(f.engine.Start("Empty"));
    SceneObject* anal = Objects::Find("__Anal__");
    ASSERT_NE(anal, nullptr);
    EXPECT_NE(anal->GetBehaviour<Anal>(), nullptr);
    for (int i = 0; i < 3; ++i)
        f.engine.Step(1.0f / 60);
    EXPECT_TRUE(f.Logged("Аналитика инициализирована успешно.", LogType::Log));
    auto sent = f.SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"event\":\"app_open\""), std::string::npos) << sent[0];
    Scenes::Load("Empty");
    f.engine.Step(1.0f / 60);
    EXPECT_NE(Objects::Find("__Anal__"), nullptr) << "it survives scene loads";
}

TEST(Analytics, AnUnavailableSdkIsReportedAndEventsStillGo) {
    AnalyticsFixture f;
    BuildSettings::Set("analytics.dependencyStatus", "UnavailableMissing");
    Anal::Init();
    Anal::Log("TapToPlayButton");
    for (int i = 0; i < 3; ++i)
        f.engine.Step(1.0f / 60);
    EXPECT_TRUE(f.Logged("Не удалось инициализировать аналитику: UnavailableMissing", LogType::Error));
    auto sent = f.SentLines();
    ASSERT_EQ(sent.size(), 1u) << "no app_open, but the event";
    EXPECT_NE(sent[0].find("TapToPlayButton"), std::string::npos);
    EXPECT_TRUE(f.Logged("<color=orange>ANALYTICS ANAL->TapToPlayButton</color>", LogType::Log));
}

TEST(Analytics, ParametersAreSentTypedAndEchoedInOrder) {
    AnalyticsFixture f;
    struct Case {
        AnalParameters parameters;
        std::string echo;
        std::vector<std::string> sentParts;  // pieces of the JSON line
        std::vector<std::string> warnings;
    };
    std::vector<Case> cases = {
        {{{"score", std::int32_t(1234)}}, "score=1234", {"\"score\":1234"}, {}},
        {{{"won", true}}, "won=true", {"\"won\":1"}, {}},
        {{{"gone", nullptr}, {"score", std::int32_t(7)}},
         "score=7",
         {"\"score\":7"},
         {"Null value for parameter 'gone'"}},
        {{{"who", "Ann"}, {"ratio", 0.5f}, {"big", std::int64_t(1) << 40}},
         "who=\"Ann\", ratio=0.5, big=1099511627776",
         {"\"who\":\"Ann\"", "\"ratio\":0.5", "\"big\":1099511627776"},
         {}},
        {{{"when", AnalValue::Other(std::vector<int>{})}},
         "",
         {},
         {"Unsupported parameter type for key 'when': "}},
    };
    for (auto& c : cases) {
        f.log.Clear();
        std::filesystem::remove(f.file);
        Anal::Log("GameOver", c.parameters);
        EXPECT_TRUE(
            f.Logged("<color=orange>ANALYTICS ANAL -> GameOver: " + c.echo + "</color>", LogType::Log))
            << c.echo;
        auto sent = f.SentLines();
        ASSERT_EQ(sent.size(), 1u);
        for (auto& part : c.sentParts)
            EXPECT_NE(sent[0].find(part), std::string::npos) << sent[0];
        for (auto& w : c.warnings)
            EXPECT_TRUE(f.log.HasStartingWith(w, LogType::Warning)) << w;
    }
    f.log.Clear();
    std::filesystem::remove(f.file);
    Anal::Log("", {{"score", std::int32_t(1)}});
    EXPECT_TRUE(f.Logged("Analytics event name is null or empty.", LogType::Warning));
    EXPECT_TRUE(f.SentLines().empty());
}

TEST(Analytics, AButtonSendsItsEventWhenPressed) {
    AnalyticsFixture f;
    SceneObject* o = Objects::Create("ShopButton");
    auto* button = o->AddBehaviour<Button>();
    auto* send = o->AddBehaviour<Game::Scripts::UI::UIButtonSendAnal>();
    send->_eventName = "OpenShop";
    button->Click();
    auto sent = f.SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"event\":\"OpenShop\""), std::string::npos) << sent[0];
}
