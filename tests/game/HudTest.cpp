// The HUD of a run: each power-up taken shows its own tile whose bar drains with the time it has left
// and goes when the effect ends; the bomb's tile flashes; and the HUD keeps to the screen's edges.
#include <gtest/gtest.h>

#include "game/flow/Helpers.h"
#include "game/ui/PowerUpHud.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "tests/game/RunByHand.h"

using namespace platform;
using testing_support::DropOnRunner;
using testing_support::GameHarness;
using testing_support::StartRunByHand;

namespace {

// Gives null both for a tile that is missing and for one that is inactive, so callers need a null
// check before they read the tile.
SceneObject* Tile(const char* name) {
    SceneObject* o = Helpers::Find(name);
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

// Needs a tile with a "Bar/Fill" child that carries an Image; neither step is checked for null.
float Fill(SceneObject& tile) {
    return tile.FindChild("Bar/Fill")->GetBehaviour<Image>()->fillAmount;
}

TEST(Hud, EachPowerUpShowsItsTileWithADrainingBar) {
    struct Case {
        const char* pickUp;
        const char* tile;
        float seconds;  // the default duration on a fresh install
    };
    for (Case c :
         {Case{"RoadElements/Shield", "PowerUpShield", 8}, Case{"RoadElements/Magnet", "PowerUpMagnet", 8},
          Case{"RoadElements/ScoreX2", "PowerUpScoreX2", 8},
          Case{"RoadElements/CoinsX2", "PowerUpCoinsX2", 8}}) {
        SCOPED_TRACE(c.pickUp);
        // A new harness for each case, so a tile can't be left over from the power-up before.
        GameHarness game;
        ASSERT_NE(StartRunByHand(game), nullptr);
        EXPECT_EQ(Tile(c.tile), nullptr);
        DropOnRunner(c.pickUp);
        game.Step(3);
        SceneObject* tile = Tile(c.tile);
        ASSERT_NE(tile, nullptr);
        // Three frames have passed: 0.95 of 8 s allows up to 0.4 s to be gone.
        EXPECT_GT(Fill(*tile), 0.95f);
        game.StepSeconds(c.seconds / 2);
        // Half of 8 s is 4 s; the tolerance of 0.06 is about 0.48 s, which takes in the three
        // frames stepped before.
        EXPECT_NEAR(Fill(*tile), 0.5f, 0.06f);
        // Steps 4 s and 1 s more, so about 9 s have passed since the pick-up and an effect of 8 s
        // is over.
        game.StepSeconds(c.seconds / 2 + 1);
        EXPECT_EQ(Tile(c.tile), nullptr) << "gone with the effect";
    }
}

TEST(Hud, TilesPackFromTheLeftAndTheBombFlashes) {
    GameHarness game;
    ASSERT_NE(StartRunByHand(game), nullptr);
    DropOnRunner("RoadElements/ScoreX2");
    game.Step(3);
    ASSERT_NE(Tile("PowerUpScoreX2"), nullptr);
    EXPECT_EQ(Tile("PowerUpScoreX2")->GetBehaviour<UIRect>()->anchoredPosition.x, 0.0f)
        << "alone: first place";
    // The bomb is taken second yet must get the first place, so places don't follow the order of
    // pick-up: the ScoreX2 tile has to move right.
    DropOnRunner("RoadElements/Bomb");
    game.Step(3);
    ASSERT_NE(Tile("PowerUpBomb"), nullptr);
    EXPECT_EQ(Tile("PowerUpBomb")->GetBehaviour<UIRect>()->anchoredPosition.x, 0.0f);
    EXPECT_GT(Tile("PowerUpScoreX2")->GetBehaviour<UIRect>()->anchoredPosition.x, 0.0f);
    // Just past the bomb's time, while ScoreX2 must still be running: its tile has to slide back
    // to x 0.
    game.StepSeconds(PowerUpHud::kBombShown + 0.2f);
    EXPECT_EQ(Tile("PowerUpBomb"), nullptr);
    EXPECT_EQ(Tile("PowerUpScoreX2")->GetBehaviour<UIRect>()->anchoredPosition.x, 0.0f);
}

class HudLayout : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(HudLayout, KeepsClearOfTheMiddleThird) {
    testing_support::GameOptions options;
    options.screenWidth = GetParam().x;
    options.screenHeight = GetParam().y;
    GameHarness game(options);
    ASSERT_NE(StartRunByHand(game), nullptr);
    for (const char* p : {"RoadElements/Shield", "RoadElements/Magnet", "RoadElements/ScoreX2",
                          "RoadElements/CoinsX2", "RoadElements/Turbo"})
        DropOnRunner(p);
    // Five at once are taken over a few frames, and a tile is laid out in the frame after it shows.
    game.Step(10);
    // At 1280 wide the middle third runs from about 426.7 to 853.3, so a box must end before the
    // first or start after the second.
    const float third = float(GetParam().x) / 3;
    for (const char* name : {"ScoreBox", "CoinsBox", "ButtonPause", "PowerUpShield", "PowerUpMagnet",
                             "PowerUpTurbo", "PowerUpScoreX2", "PowerUpCoinsX2"}) {
        SCOPED_TRACE(name);
        SceneObject* o = Tile(name);
        ASSERT_NE(o, nullptr);
        Rect r = o->GetBehaviour<UIRect>()->ScreenRect();
        EXPECT_TRUE(r.XMax() <= third || r.x >= 2 * third) << r.x << ".." << r.XMax();
        // Screen y grows upwards, so the bottom edge of a box must be at 60% of the height or
        // above: 432 px of 720, 288 px of 480.
        EXPECT_GE(r.y, float(GetParam().y) * 0.6f) << "at the top";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(800, 480)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
