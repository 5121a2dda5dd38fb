#include <algorithm>
// The in-game log console: what it captures, collapse, the length limit, clearing, its button.
#include <gtest/gtest.h>

#include "game/debug/CustomConsole.h"
#include "game/debug/RegisterDebug.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Register.h"
#include "platform/ui/Toggle.h"

using namespace platform;
using Scripts_Orvane::Debuging::CustomConsole;

namespace {

struct ConsoleFixture {
    ConsoleFixture() {
        Log::SetEcho(false);
        RegisterUITypes();
        RegisterDebug();
        Device::SetScreenSize(1260, 630);
        console = Objects::Create("Console")->AddBehaviour<CustomConsole>();
    }
    ~ConsoleFixture() { Log::SetEcho(true); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0f / 60);
    }
    const std::string& Shown() const { return console->_textUi->text; }
    static size_t Count(const std::string& s, const std::string& part) {
        size_t n = 0;
        for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
            ++n;
        return n;
    }
    Engine engine{EngineConfig{}};
    CustomConsole* console;
};

}  // namespace

TEST(CustomConsole, DefaultFilterIgnoresErrorsAndShowsWarningsInYellow) {
    ConsoleFixture f;
    Log::Error("broken");
    Log::Warning("careful");
    Log::Exception("thrown", "at Somewhere");
    EXPECT_EQ(f.Shown(),
              "<color=yellow>【WARNING】: \ncareful</color>\n\n"
              "<color=red>【EXCEPTION】: \nthrown</color>\nat Somewhere\n");
    EXPECT_EQ(f.console->_logs.size(), 2u);
}

TEST(CustomConsole, CollapseShowsRepeatsOnceUntilSwitchedOff) {
    ConsoleFixture f;
    EXPECT_TRUE(f.console->Collapse()) << "collapse starts on";
    for (int i = 0; i < 3; ++i)
        Log::Info("same line");
    EXPECT_EQ(ConsoleFixture::Count(f.Shown(), "same line"), 1u);
    EXPECT_EQ(f.console->_logs.size(), 3u);

    auto* toggle = f.console->Object().FindChild("Canvas/Panel/CollapseTogle")->GetBehaviour<Toggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isOn);
    toggle->SetIsOn(false);
    EXPECT_FALSE(f.console->Collapse());
    EXPECT_EQ(ConsoleFixture::Count(f.Shown(), "same line"), 1u)
        << "the rebuilt text shows with the next line";
    Log::Info("same line");
    EXPECT_EQ(ConsoleFixture::Count(f.Shown(), "same line"), 4u);
}

TEST(CustomConsole, PastTheLimitTheFirstCharactersGoButTheListKeepsEverything) {
    ConsoleFixture f;
    f.console->SetCollapse(false);
    auto characters = [](const std::string& s) {
        return size_t(std::count_if(s.begin(), s.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    const std::string line(100, 'x');  // an entry: "【LOG】: " and a break (8 characters), 100, two breaks
    std::string before;
    size_t logged = 0;
    do {
        before = f.console->_builder;
        Log::Info(line);
        ASSERT_LT(++logged, 1000u);
    } while (f.console->_builder.size() > before.size());
    EXPECT_LE(characters(before), 14000u);
    EXPECT_GT(characters(before) + 110, 14000u) << "trimmed by the message that passed the limit";
    EXPECT_EQ(characters(f.Shown()), characters(before) + 110 - 5000);
    EXPECT_EQ(f.console->_logs.size(), logged) << "the list keeps every message";
    EXPECT_EQ(f.Shown().substr(f.Shown().size() - 102), line + "\n\n");
}

TEST(CustomConsole, ClearEmptiesTheLabelAtOnce) {
    ConsoleFixture f;
    Log::Info("something");
    f.console->Object().FindChild("Canvas/Panel/ClearButton")->GetBehaviour<Button>()->onClick.Raise();
    EXPECT_EQ(f.Shown(), "");
    EXPECT_TRUE(f.console->_logs.empty());
}

TEST(CustomConsole, TheConsoleButtonShowsAndHidesTheOverlay) {
    ConsoleFixture f;
    SceneObject* canvas = f.console->Object().FindChild("Canvas");
    ASSERT_NE(canvas, nullptr);
    f.Frames(1);
    EXPECT_FALSE(canvas->ActiveSelf()) << "hidden while Show is off";
    // The button: x 40%..50% of the width, y 1%..7% of the height from the top.
    glm::vec2 onButton(0.45f * 1260, 630 - 0.04f * 630);
    Input::QueuePointerDown(onButton);
    f.Frames(1);
    Input::QueuePointerUp(onButton);
    f.Frames(1);
    EXPECT_TRUE(f.console->Show);
    EXPECT_TRUE(canvas->ActiveSelf());
    glm::vec2 offButton(0.6f * 1260, 630 - 0.04f * 630);
    Input::QueuePointerDown(offButton);
    f.Frames(1);
    Input::QueuePointerUp(offButton);
    f.Frames(1);
    EXPECT_TRUE(f.console->Show) << "a press beside the button changes nothing";
}

TEST(CustomConsole, DestroyingTheConsoleTakesItsObjectAndStopsCapturing) {
    ConsoleFixture f;
    ObjectRef object(&f.console->Object());
    Objects::Destroy(f.console);
    EXPECT_FALSE(object);
    Log::Info("nobody listens");  // must not reach the destroyed console
    f.Frames(1);
}
