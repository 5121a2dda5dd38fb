// The first run teaches the moves: before the first obstacle of each kind in the runner's lane a hint
// shows the swipe and the keys, once, stored; the next run shows none. The hints keep to the top of
// the screen, clear of the road's middle, and come from the text catalogues.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/bot/RunnerBot.h"
#include "game/flow/Controller.h"
#include "game/lang/Language.h"
#include "game/state/StaticParams.h"
#include "game/track/MoveHints.h"
#include "platform/core/Objects.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;
using testing_support::GameOptions;

namespace {

struct Seen {
    std::map<std::string, int> shown;  // hint text -> how many times it came up
    float longest = 0;                 // seconds a hint stayed
    bool clearOfTheMiddle = true;
};

// Plays `seconds` of the bot's runs, noting every hint that comes up and where it sits on the screen.
void Watch(GameHarness& game, float seconds, Seen& seen, int width, int height) {
    ObjectRef last;
    float onScreen = 0;
    for (int i = 0; i < int(seconds * 60); ++i) {
        game.Step();
        SceneObject* hint = Objects::Find("MoveHint");
        if (!hint) {
            last = {};
            continue;
        }
        if (hint != last.Get()) {
            ++seen.shown[hint->FindChild("Text")->GetBehaviour<Text>()->text];
            last = hint;
            onScreen = 0;
        }
        onScreen += GameHarness::kFrame;
        seen.longest = std::max(seen.longest, onScreen);
        const Rect r = hint->GetBehaviour<UIRect>()->ScreenRect();
        // The middle third of the screen, both ways, where the road ahead is.
        const bool overlaps = r.x < width * 2 / 3.0f && r.x + r.width > width / 3.0f &&
                              r.y < height * 2 / 3.0f && r.y + r.height > height / 3.0f;
        if (r.width > 0 && overlaps) seen.clearOfTheMiddle = false;
    }
}

}  // namespace

class MoveHintsTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(MoveHintsTest, TheFirstRunShowsEachHintOnceAndTheNextRunNone) {
    const auto [width, height] = GetParam();
    GameOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    GameHarness game(options);
    Controller::targetRunnerLevelType = RunnerLevelType::Village;
    ASSERT_TRUE(game.LoadToShop());
    for (const char* key : MoveHints::kStoredKeys)
        EXPECT_EQ(StoredValues::GetInt(key), 0) << key << " on a new install";
    RunnerBot* bot = RunnerBot::Create();
    Seen first;
    Watch(game, 60, first, width, height);
    ASSERT_GE(bot->runs, 1);

    const std::string expected[] = {MoveHints::TextOf(MoveHints::Kind::lane),
                                    MoveHints::TextOf(MoveHints::Kind::jump),
                                    MoveHints::TextOf(MoveHints::Kind::roll)};
    const TextMessage lines[] = {TextMessage::hintChangeLane, TextMessage::hintJump, TextMessage::hintRoll};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected[k]);
        EXPECT_EQ(first.shown[expected[k]], 1) << "shown once";
        EXPECT_EQ(expected[k].rfind(Language::Translate(lines[k]), 0), 0u) << "the catalogue's line first";
        EXPECT_NE(expected[k].find('\n'), std::string::npos) << "then the keys";
        EXPECT_EQ(StoredValues::GetInt(MoveHints::kStoredKeys[k]), 1) << "stored";
    }
    EXPECT_EQ(first.shown.size(), 3u);
    EXPECT_LE(first.longest, MoveHints::kShowSeconds + 0.05f) << "gone again soon";
    EXPECT_TRUE(first.clearOfTheMiddle);

    // Back to the shop and on to more runs: nothing to teach any more.
    ASSERT_TRUE(game.RevisitShop());
    const int64_t runsBefore = bot->runs;
    Seen second;
    Watch(game, 40, second, width, height);
    EXPECT_GT(bot->runs, runsBefore);
    EXPECT_TRUE(second.shown.empty());
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Screens, MoveHintsTest, ::testing::Values(std::pair{1280, 720}, std::pair{800, 480}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });
