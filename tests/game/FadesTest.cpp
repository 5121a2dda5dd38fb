// Screen fades through the real menu and game scenes: a fade to another scene darkens for about
// 1.16 s while the old screen takes no touches, then switches; a fade-in at speed 2 takes half as long
// as at speed 1; a fade-out without a scene leaves the overlay behind, inactive, and stays put; the
// game scene opens from black and takes no touch until it has faded in.
#include <gtest/gtest.h>

#include <cmath>

#include "game/flow/Controller.h"
#include "game/flow/MainMenuController.h"
#include "game/state/StaticParams.h"
#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

namespace {

Image* FadeImage() {
    SceneObject* o = Objects::FindIncludingInactive("AutoFade");
    return o ? o->GetBehaviour<Image>() : nullptr;
}

bool FadeShown() {
    SceneObject* o = Objects::Find("AutoFade");
    return o && o->ActiveInHierarchy();
}

// Frames from starting the fade to its overlay being put away.
int FramesOfFadeIn(GameHarness& game, float speed) {
    auto* menu = Objects::Find("MainMenu")->GetBehaviour<MainMenuController>();
    menu->StartRoutine(StaticParams::AutoFade(speed));
    int frames = 0;
    while (FadeShown() && frames < 600) {
        game.Step();
        ++frames;
    }
    return frames;
}

}  // namespace

TEST(Fades, AFadeToAnotherSceneTakesAbout1_16sAndTheOldScreenTakesNoTouchMeanwhile) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step(2);
    bool fadeStarted = false, freeRunPressed = false;
    game.WatchLog([&](const std::string& line, LogType) {
        if (line == "ButtonStoryMode") fadeStarted = true;
        if (line == "ButtonFreeRun") freeRunPressed = true;
    });
    game.Click("ButtonStoryMode");
    ASSERT_TRUE(game.StepUntil([&] { return fadeStarted; }, 30));

    auto* canvas = Objects::Find("CanvasFade")->GetBehaviour<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 10000);
    float lastAlpha = -1;
    int frames = 0;
    while (Engine::Current().SceneName() == "mainmenu" && frames < 200) {
        Image* image = FadeImage();
        ASSERT_NE(image, nullptr);
        const Color c = image->color;
        EXPECT_EQ(c.r, 0.0f);
        EXPECT_EQ(c.b, 0.0f);
        EXPECT_GE(c.a, lastAlpha) << "the screen only darkens";
        EXPECT_EQ(c.a * 255, std::trunc(c.a * 255 + 0.001f)) << "opacity in whole 8-bit steps";
        lastAlpha = c.a;
        if (frames == 20) game.Click("ButtonFreeRun");
        game.Step();
        frames += frames == 20 ? 3 : 1;
    }
    // 255 / 220 s at 60 frames a second, counted from the frame the fade began.
    EXPECT_NEAR(frames * GameHarness::kFrame, 255.0f / 220, 2.5f * GameHarness::kFrame);
    EXPECT_EQ(Engine::Current().SceneName(), "map");
    EXPECT_FALSE(freeRunPressed) << "the dark overlay took the press";
    EXPECT_TRUE(game.Errors().empty());
}

TEST(Fades, AFadeInAtSpeedTwoTakesHalfAsLongAsAtSpeedOne) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step();
    const int atOne = FramesOfFadeIn(game, 1);
    const int atTwo = FramesOfFadeIn(game, 2);
    EXPECT_NEAR(atOne * GameHarness::kFrame, 255.0f / 220, 1.5f * GameHarness::kFrame);
    EXPECT_NEAR(atOne, 2 * atTwo, 2);
}

TEST(Fades, AFadeOutWithoutASceneDarkensThenPutsTheOverlayAwayAndStays) {
    GameHarness game;
    ASSERT_TRUE(game.Start("mainmenu"));
    game.Step();
    auto* menu = Objects::Find("MainMenu")->GetBehaviour<MainMenuController>();
    menu->StartRoutine(StaticParams::AutoFadeOn(1));
    ASSERT_TRUE(FadeShown());
    ASSERT_TRUE(game.StepUntil([] { return FadeImage()->color.a == 1.0f; }, 100)) << "fully black";
    game.Step();
    EXPECT_FALSE(FadeShown());
    EXPECT_NE(FadeImage(), nullptr) << "the overlay stays in the scene, inactive";
    game.Step(30);
    EXPECT_EQ(Engine::Current().SceneName(), "mainmenu");
}

TEST(Fades, TheLoadingPanelShowsAsItIsAndTheShopFadesInTakingNoTouchUntilItHasFaded) {
    GameHarness game;
    ASSERT_TRUE(game.Start("Game_Runner"));
    game.Step();
    ASSERT_TRUE(Controller::instance->goPanelLoading->ActiveSelf());
    EXPECT_FALSE(FadeShown()) << "the progress bar is not under the dark";
    ASSERT_TRUE(game.StepUntil(
        [] {
            return Controller::instance && Controller::instance->loadPercent == 100 &&
                   !Controller::instance->goPanelLoading->ActiveSelf();
        },
        600));
    ASSERT_TRUE(FadeShown()) << "the shop comes in from black";
    EXPECT_GT(FadeImage()->color.a, 0.9f);
    game.Click("ButtonPlay_players");
    EXPECT_NE(Controller::instance->currentGameMenu, GameMenu::game) << "the dark took the press";
    EXPECT_TRUE(game.StepUntil([] { return !FadeShown(); }, 75));
    game.Click("ButtonPlay_players");
    EXPECT_EQ(Controller::instance->currentGameMenu, GameMenu::game);
}
