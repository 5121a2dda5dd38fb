// The development sandbox, loaded from the real assets: its panel shows, a pool clip plays, the
// console is there, and the server-time label follows the fetch.
#include <gtest/gtest.h>

#include "game/Register.h"
#include "game/debug/CustomConsole.h"
#include "game/menus/PanelUIBase.h"
#include "game/tasks/EZ_Time.h"
#include "platform/anim/Register.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Register.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/Register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"
#include "platform/ui/Text.h"

using namespace platform;

TEST(SandboxScene, ShowsItsPanelPlaysAClipAndTracksTheServerTime) {
    Log::SetEcho(false);
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUITypes();
    RegisterSdkTypes();
    RegisterGame();
    BuildSettings::Clear();
    BuildSettings::Set("serverTime.url", "unsupported://nowhere");  // fails at once, through the hand-off

    Engine engine(EngineConfig{SPRINTWAY_ASSETS_DIR});
    std::vector<std::string> clips;
    engine.System<AudioSystem>().VoiceStarted().Connect(
        [&](const VoiceStart& v) { clips.push_back(v.clip ? v.clip->Name() : "?"); });
    ASSERT_TRUE(engine.Start("Sandbox"));
    for (int i = 0; i < 5; ++i)
        engine.Step(1.0f / 60);

    auto* panel = Objects::Find("PanelDemo")->GetBehaviour<PanelUIBase>();
    ASSERT_TRUE(panel->PanelObj);
    EXPECT_TRUE(panel->PanelObj->ActiveInHierarchy());
    EXPECT_EQ(clips, std::vector<std::string>{"button_click"});
    EXPECT_NE(Objects::FindOfType<Scripts_Orvane::Debuging::CustomConsole>(), nullptr);
    auto* time = Objects::Find("Time")->GetBehaviour<Text>();
    EXPECT_EQ(time->text, "Server time: fetching…");

    Objects::Find("ButtonAgain")->GetBehaviour<Button>()->Click();
    for (int i = 0; i < 20; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(clips.size(), 2u) << "Again plays the clip again";
    EXPECT_TRUE(panel->PanelObj->ActiveSelf()) << "and brings the panel back";

    for (int i = 0; i < 400 && !EZ_Time::isReady; ++i)
        engine.Step(1.0f / 60);
    ASSERT_TRUE(EZ_Time::isReady);
    engine.Step(1.0f / 60);
    EXPECT_NE(time->text.find("(no server: local clock)"), std::string::npos) << time->text;
    BuildSettings::Clear();
    Log::SetEcho(true);
}
