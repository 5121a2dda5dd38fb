// Input as the frame sees it, scripted input, the device's language and links, the log, start-up hooks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/MainThread.h"
#include "platform/device/Device.h"
#include "platform/input/Gamepad.h"
#include "platform/input/InputScript.h"
#include "tests/core/TestBehaviours.h"

using namespace platform;
using namespace testing_support;

TEST(Input, PressAndReleaseEdgesLastOneFrame) {
    CoreEngine t;
    Input::QueuePointerDown({100, 50});
    t.Frames(1);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 50));
    t.Frames(1);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    Input::QueuePointerUp({120, 60});
    Input::QueueKeyTap(Key::Escape);
    t.Frames(1);
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::KeyPressed(Key::Escape)) << "a key tapped within one frame still counts as pressed";
    t.Frames(1);
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_FALSE(Input::KeyPressed(Key::Escape));
}

TEST(InputScript, FeedsEventsOnTheirFramesAndRejectsBadLines) {
    CoreEngine t;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("# a swipe left, then Q\n3 swipe 600 300 200 300\n5 key q\n", error)) << error;
    std::vector<std::string> seen;
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        script.Feed(frame);
        t.Frames(1);
        if (Input::PointerDown()) seen.push_back(std::to_string(frame) + " down");
        if (Input::PointerUp())
            seen.push_back(std::to_string(frame) + " up " + std::to_string(int(Input::PointerPosition().x)));
        if (Input::KeyPressed(Key::Q)) seen.push_back(std::to_string(frame) + " Q");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3 down", "4 up 200", "5 Q"}));

    for (const char* bad : {"x down 1 2", "0 key Q", "4 down 1", "4 key Hyperdrive", "4 jump", "-1 key Q",
                            " -3 tap 1 2", "18446744073709551615 tap 1 2", "18446744073709551616 key Q"}) {
        EXPECT_FALSE(script.Parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }

    auto file = std::filesystem::temp_directory_path() / ("bad-input-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << "1 tap 5 5\n2 key Nope\n";
    EXPECT_FALSE(script.LoadFile(file.string(), error));
    EXPECT_EQ(error.rfind(file.string() + ": input script line 2: expected a key name", 0), 0u) << error;
    std::filesystem::remove(file);
}

TEST(InputScript, ADragIsHeldAtItsEndPointForAFrameBeforeItLetsGo) {
    CoreEngine t;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 drag 600 300 200 320\n", error)) << error;
    std::vector<std::string> seen;
    for (uint64_t frame = 1; frame <= 5; ++frame) {
        script.Feed(frame);
        t.Frames(1);
        glm::vec2 p = Input::PointerPosition();
        if (Input::PointerHeld())
            seen.push_back(std::to_string(frame) + " held " + std::to_string(int(p.x)) + "," +
                           std::to_string(int(p.y)));
        if (Input::PointerUp()) seen.push_back(std::to_string(frame) + " up");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 held 600,300", "3 held 200,320", "4 up"}));
}

TEST(InputScript, DrivesTheGamepadsDpadAndStick) {
    CoreEngine t;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 pad DpadUp\n3 paddown DpadLeft\n4 stick -0.8 0.1\n5 padup DpadLeft\n", error))
        << error;
    std::vector<std::string> seen;
    for (uint64_t frame = 1; frame <= 5; ++frame) {
        script.Feed(frame);
        t.Frames(1);
        if (Gamepad::Pressed(GamepadButton::DpadUp)) seen.push_back(std::to_string(frame) + " up");
        if (Gamepad::Pressed(GamepadButton::DpadLeft)) seen.push_back(std::to_string(frame) + " left");
        if (Gamepad::Pressed(GamepadButton::StickLeft)) seen.push_back(std::to_string(frame) + " stick left");
        if (Gamepad::Released(GamepadButton::DpadLeft)) seen.push_back(std::to_string(frame) + " left up");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 up", "3 left", "4 stick left", "5 left up"}));
    for (const char* bad : {"4 pad Start", "4 pad StickLeft", "4 stick 1"}) {
        EXPECT_FALSE(script.Parse(bad, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
    Input::Reset();
}

TEST(Device, LanguageIsTheEnglishNameOfTheLocale) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Region and encoding are optional, the C and POSIX locales count as English, and a language
    // code that is not known gives "Unknown" and not an empty string.
    for (Case c :
         {Case{"ru_RU.UTF-8", "Russian"}, Case{"uk_UA.UTF-8", "Ukrainian"}, Case{"en_US.UTF-8", "English"},
          Case{"de_DE", "German"}, Case{"C", "English"}, Case{"POSIX", "English"}, Case{"xx_YY", "Unknown"}})
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST(Device, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    // The opener records the address instead of launching anything. It holds a reference to a
    // local, so it must be unset before the test ends.
    Device::SetLinkOpener([&](const std::string& url) { opened.push_back(url); });
    Log::SetEcho(false);
    EXPECT_TRUE(Device::OpenLink("https://store.example/apps?id=game"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Device::OpenLink("HTTP://example.org/"));
    // Refused are other schemes, blanks and line breaks inside the address, and web addresses
    // without a host, including those that have only a port, a user name or a query.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                            "https://a b", "http://x\n--flag", "", "http://", "https://",
                            "http:///etc/passwd", "http://:80/", "http://user@/", "https://?q"})
        EXPECT_FALSE(Device::OpenLink(bad)) << bad;
    Log::SetEcho(true);
    Device::SetLinkOpener(nullptr);
    // Two entries for the two accepted links prove that a refused one never reaches the opener,
    // beyond OpenLink returning false.
    EXPECT_EQ(opened.size(), 2u);
}

TEST(Log, LinesFromOtherThreadsReachListenersOnTheFrameThread) {
    CoreEngine t;
    std::vector<std::pair<std::string, LogType>> got;
    std::thread::id listenerThread;
    int id = Log::AddListener([&](const std::string& m, const std::string&, LogType type) {
        got.emplace_back(m, type);
        listenerThread = std::this_thread::get_id();
    });
    Log::Warning("<color=yellow>careful</color>");
    std::thread([] { Log::Error("from a worker"); }).join();
    ASSERT_EQ(got.size(), 1u) << "the worker's line waits for the frame loop";
    t.Frames(1);
    Log::RemoveListener(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(std::string("<color=yellow>careful</color>"), LogType::Warning));
    EXPECT_EQ(got[1], std::make_pair(std::string("from a worker"), LogType::Error));
    EXPECT_EQ(listenerThread, std::this_thread::get_id());
    EXPECT_EQ(int(LogType::Error), 0);
    EXPECT_EQ(int(LogType::Exception), 4);
}

TEST(StartupHooks, RunBeforeAndAfterTheFirstScene) {
    CoreEngine t;
    std::vector<std::string> order;
    StartupHooks::Clear();
    StartupHooks::BeforeFirstScene([&] {
        order.push_back(Objects::FindIncludingInactive("Player") ? "before: scene there"
                                                                 : "before: no scene");
        Objects::Create("ManagerLike")->KeepAcrossScenes();
    });
    StartupHooks::AfterFirstScene(
        [&] { order.push_back(Objects::Find("Player") ? "after: scene there" : "after: no scene"); });
    ASSERT_TRUE(t.engine.Start("First"));
    StartupHooks::Clear();
    EXPECT_EQ(order, (std::vector<std::string>{"before: no scene", "after: scene there"}));
    Scenes::Load("Second");
    t.Frames(1);
    EXPECT_NE(Objects::Find("ManagerLike"), nullptr)
        << "an object made before the first scene can survive it";
}

#include "platform/core/DateTime.h"

TEST(DateTime, ParsesTheServerPatternStrictly) {
    DateTime t;
    std::string error;
    ASSERT_TRUE(DateTime::ParseServerTime("12/31/2023 11:59:59 PM", t, error)) << error;
    EXPECT_EQ(t, DateTime(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(t.DayOfYear(), 365);
    ASSERT_TRUE(DateTime::ParseServerTime("03/07/2024 12:05:09 AM", t, error));
    EXPECT_EQ(t.Hour(), 0) << "12 AM is midnight";
    // February 29 is accepted because 2024 is a leap year, and 12 PM stays 12 where other PM hours
    // gain 12, as 11 PM became 23 above.
    ASSERT_TRUE(DateTime::ParseServerTime("02/29/2024 12:00:00 PM", t, error));
    EXPECT_EQ(t.Hour(), 12);
    // The pattern wants two digits per part, hours from 1 to 12, upper-case AM or PM, a day that
    // exists in its month and nothing before or after the text, not even a line break.
    for (const char* bad :
         {"03/07/2024 01:05:09 PM\n", "3/7/2024 1:05:09 PM", "03/07/2024 13:05:09 PM",
          "02/30/2023 01:00:00 AM", "03/07/2024 01:05:09 pm", " 03/07/2024 01:05:09 PM", ""})
        EXPECT_FALSE(DateTime::ParseServerTime(bad, t, error)) << bad;
}

TEST(DateTime, SecondsRoundTripAndDefaultText) {
    DateTime t(2024, 3, 1, 0, 0, 5);
    EXPECT_EQ(DateTime::FromTotalSeconds(t.TotalSeconds()), t);
    // Five seconds past midnight minus six crosses into the previous day, which is February 29 in
    // 2024.
    EXPECT_EQ(t.AddSeconds(-6), DateTime(2024, 2, 29, 23, 59, 59));
    EXPECT_EQ(DateTime().TotalSeconds(), 0);
    // The default text does not pad month, day or hour, so it is a form that ParseServerTime
    // rejects.
    EXPECT_EQ(DateTime(2024, 3, 7, 13, 5, 9).ToString(), "3/7/2024 1:05:09 PM");
    EXPECT_EQ(DateTime(2024, 3, 7).ToString(), "3/7/2024 12:00:00 AM");
}

TEST(InputScript, ClicksANamedObjectAndSaysWhenItIsNotThere) {
    CoreEngine t;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 click ButtonPlay\n5 click Nowhere\n", error)) << error;
    EXPECT_FALSE(script.Parse("2 click   \n", error));
    ASSERT_TRUE(script.Parse("2 click ButtonPlay\n5 click Nowhere\n", error)) << error;
    script.SetTargetFinder([](std::string_view name, glm::vec2& centre) {
        if (name != "ButtonPlay") return false;
        centre = {640, 100};
        return true;
    });
    std::vector<std::string> seen;
    for (uint64_t frame = 1; frame <= 6; ++frame) {
        script.Feed(frame);
        t.Frames(1);
        if (Input::PointerDown())
            seen.push_back(std::to_string(frame) + " down " +
                           std::to_string(int(Input::PointerPosition().x)));
        if (Input::PointerUp()) seen.push_back(std::to_string(frame) + " up");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down 640", "3 up"})) << "the missing object presses nothing";
    EXPECT_NE(script.Error().find("frame 5: no UI object \"Nowhere\""), std::string::npos) << script.Error();
}
