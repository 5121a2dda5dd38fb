// Analytics events: the start-up check, typed parameters as sent and as echoed, button events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ads/Anal.h"
#include "game/ads/UIButtonSendAnal.h"
#include "platform/core/Objects.h"
#include "platform/sdk/analytics/Analytics.h"
#include "platform/ui/Button.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using Game::Scripts::Anal;
using Game::Scripts::AnalParameters;
using Game::Scripts::AnalValue;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

// Options are built fresh for each test and handed to the harness constructor, so a test that
// needs other settings changes its own copy first, as the unavailable SDK test does.
GameOptions EmptyScene() {
    GameOptions options;
    options.assets = testing_support::RealResourcesWithScenes();
    return options;
}

// Every event line sent so far, from the file the analytics stand-in appends to.
std::vector<std::string> SentLines() {
    // The file is opened anew on each call. When it does not exist, the first getline fails and
    // the list comes back empty, which is what the tests read as "nothing sent".
    std::vector<std::string> out;
    std::ifstream in(Analytics::OutputFile());
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

void ForgetSent() {
    // Removing a file that is not there is no error for std::filesystem, so this may be called
    // before anything has been sent.
    std::filesystem::remove(Analytics::OutputFile());
}

// Started, with the start-up report sent and forgotten, so only what a test sends is seen.
void StartQuietly(GameHarness& game) {
    // A failed ASSERT here returns from this helper alone, not from the test. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, which ends the test too.
    ASSERT_TRUE(game.Start("Empty"));
    game.Step(3);
    ASSERT_EQ(SentLines().size(), 1u) << "the start-up report";
    ForgetSent();
    game.log.Clear();
}

}  // namespace

TEST(Analytics, MadeBeforeTheFirstSceneAndReportsTheAppStart) {
    GameHarness game(EmptyScene());
    ASSERT_TRUE(game.Start("Empty"));
    SceneObject* anal = Objects::Find("__Anal__");
    ASSERT_NE(anal, nullptr);
    EXPECT_NE(anal->GetBehaviour<Anal>(), nullptr);
    game.Step(3);
    EXPECT_TRUE(game.log.Has("Аналитика инициализирована успешно.", LogType::Log));
    auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"event\":\"app_open\""), std::string::npos) << sent[0];
    Scenes::Load("Empty");
    game.Step();
    EXPECT_NE(Objects::Find("__Anal__"), nullptr) << "it survives scene loads";
}

TEST(Analytics, AnUnavailableSdkIsReportedAndEventsStillGo) {
    GameOptions options = EmptyScene();
    // The status has to be in the options before the harness is constructed from them.
    options.settings["analytics.dependencyStatus"] = "UnavailableMissing";
    GameHarness game(options);
    ASSERT_TRUE(game.Start("Empty"));
    // Logged before any frame is stepped. The single line found afterwards must be this event,
    // because a failed start-up check sends no app_open.
    Anal::Log("TapToPlayButton");
    game.Step(3);
    EXPECT_TRUE(game.log.Has("Не удалось инициализировать аналитику: UnavailableMissing", LogType::Error));
    auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u) << "no app_open, but the event";
    EXPECT_NE(sent[0].find("TapToPlayButton"), std::string::npos);
    EXPECT_TRUE(game.log.Has("<color=orange>ANALYTICS ANAL->TapToPlayButton</color>", LogType::Log));
}

TEST(Analytics, ParametersAreSentTypedAndEchoedInOrder) {
    GameHarness game(EmptyScene());
    ASSERT_NO_FATAL_FAILURE(StartQuietly(game));
    struct Case {
        AnalParameters parameters;
        std::string echo;
        std::vector<std::string> sentParts;  // pieces of the JSON line
        std::vector<std::string> warnings;
    };
    // Each case pairs parameters with the echoed text, pieces of the sent JSON and expected
    // warnings. The two outputs differ for a bool: echoed as true, sent as 1. A null is dropped
    // with a warning while its neighbour still goes, so gone and score=7 leave "score=7". 1 << 40
    // is 1099511627776, too big for 32 bits, so it shows that the wide type survives. An
    // unsupported type leaves the echo empty after the colon, yet the event is still sent.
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
        // Log and file are both emptied per case, so the count of one line and the warnings found
        // belong to this call and not to the one before.
        game.log.Clear();
        ForgetSent();
        Anal::Log("GameOver", c.parameters);
        EXPECT_TRUE(
            game.log.Has("<color=orange>ANALYTICS ANAL -> GameOver: " + c.echo + "</color>", LogType::Log))
            << c.echo;
        auto sent = SentLines();
        ASSERT_EQ(sent.size(), 1u);
        for (auto& part : c.sentParts)
            EXPECT_NE(sent[0].find(part), std::string::npos) << sent[0];
        // Warnings are matched by their beginning, which leaves the text after "key 'when': "
        // open.
        for (auto& w : c.warnings)
            EXPECT_TRUE(game.log.HasStartingWith(w, LogType::Warning)) << w;
    }
    game.log.Clear();
    ForgetSent();
    // The parameter is a valid one, so the empty name alone is what stops the event: a warning is
    // logged and no line is written.
    Anal::Log("", {{"score", std::int32_t(1)}});
    EXPECT_TRUE(game.log.Has("Analytics event name is null or empty.", LogType::Warning));
    EXPECT_TRUE(SentLines().empty());
}

TEST(Analytics, AButtonSendsItsEventWhenPressed) {
    GameHarness game(EmptyScene());
    ASSERT_NO_FATAL_FAILURE(StartQuietly(game));
    SceneObject* o = Objects::Create("ShopButton");
    auto* button = o->AddBehaviour<Button>();
    auto* send = o->AddBehaviour<Game::Scripts::UI::UIButtonSendAnal>();
    // The name is set after the behaviour was added and no frame is stepped before the click, so
    // the press must pick up the name as it stands at that moment.
    send->_eventName = "OpenShop";
    button->Click();
    auto sent = SentLines();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("\"event\":\"OpenShop\""), std::string::npos) << sent[0];
}
