// The development sandbox, loaded from the real assets: its panel shows, a pool clip plays, the
// console is there, and the server-time label follows the fetch.
#include <gtest/gtest.h>

#include "game/debug/CustomConsole.h"
#include "game/menus/PanelUIBase.h"
#include "game/tasks/EZ_Time.h"
#include "platform/core/Objects.h"
#include "platform/ui/Text.h"
#include "tests/game/GameHarness.h"

using namespace platform;
using testing_support::GameHarness;

TEST(SandboxScene, ShowsItsPanelPlaysAClipAndTracksTheServerTime) {
    GameHarness game;  // its server clock fails at once, through the hand-off
    ASSERT_TRUE(game.Start("Sandbox"));
    game.Step(5);

    auto* panel = Objects::Find("PanelDemo")->GetBehaviour<PanelUIBase>();
    ASSERT_TRUE(panel->PanelObj);
    EXPECT_TRUE(panel->PanelObj->ActiveInHierarchy());
    EXPECT_EQ(game.ClipsStarted(), std::vector<std::string>{"button_click"});
    EXPECT_NE(Objects::FindOfType<Scripts_Orvane::Debuging::CustomConsole>(), nullptr);
    auto* time = Objects::Find("Time")->GetBehaviour<Text>();
    EXPECT_EQ(time->text, "Server time: fetching…");

    game.Click("ButtonAgain");
    game.Step(20);
    EXPECT_EQ(game.ClipsStarted(), (std::vector<std::string>{"button_click", "ui_click", "button_click"}))
        << "the press clicks, and Again plays the clip again";
    EXPECT_TRUE(panel->PanelObj->ActiveSelf()) << "and brings the panel back";

    ASSERT_TRUE(game.StepUntil([] { return EZ_Time::isReady; }, 400));
    game.Step();
    EXPECT_NE(time->text.find("(no server: local clock)"), std::string::npos) << time->text;
}
