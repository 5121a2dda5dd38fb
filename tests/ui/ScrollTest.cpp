// The level list's scroll area in simulated time: dragged past its edge it gives way less than the
// pointer moves and springs back when let go; flicked, it keeps going and slows down; its scrollbar
// follows it and moves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// A 400x400 window in the middle of a 1280x720 screen, with a 400x2000 list inside, top at the top.
struct LevelList {
    explicit LevelList(UIEngine& t) {
        Canvas* canvas = MakeCanvas("Levels");
        SceneObject* window = MakeImage(&canvas->Object(), "Window", {440, 160}, {400, 400});
        window->AddBehaviour<Mask>();
        scroll = window->AddBehaviour<ScrollRect>();
        scroll->horizontal = false;
        SceneObject* list = MakeImage(window, "List", {0, 0}, {400, 2000});
        content = list->GetBehaviour<UIRect>();
        content->anchorMin = content->anchorMax = {0.5f, 1};
        content->pivot = {0.5f, 1};
        content->anchoredPosition = {0, 0};
        scroll->content = content;
        t.Frames(1);
    }
    float Y() const { return content->anchoredPosition.y; }
    ScrollRect* scroll;
    UIRect* content;
};

}  // namespace

TEST(Scroll, DraggedPastTheTopItGivesWayLessAndSpringsBack) {
    UIEngine t;
    LevelList list(t);
    // Pull the list down by 200 pixels: it is already at its top, so it only stretches.
    Input::QueuePointerDown({640, 400});
    t.Frames(1);
    for (int i = 1; i <= 10; ++i) {
        Input::QueuePointerMove({640, 400 - 20.0f * i});
        t.Frames(1);
    }
    EXPECT_TRUE(list.scroll->Dragging());
    float stretched = list.Y();
    EXPECT_LT(stretched, -20) << "it does move with the pointer";
    EXPECT_GT(stretched, -190 + 20) << "but by much less than the pointer went past the edge";

    Input::QueuePointerUp({640, 200});
    t.Frames(1);
    float lowest = list.Y();
    int frames = 1;
    while (std::abs(list.Y()) > 0.5f && frames < 120) {
        t.Frames(1);
        ++frames;
        lowest = std::min(lowest, list.Y());
        EXPECT_LE(list.Y(), 1e-3f) << "it never overshoots the edge";
    }
    EXPECT_GT(lowest, stretched - 10) << "the speed it was dragged with carries it only a little further";
    EXPECT_LE(frames, 60) << "back within a second (elasticity 0.1 s)";
    t.Frames(30);
    EXPECT_NEAR(list.Y(), 0, 0.01f);
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0));
}

TEST(Scroll, FlickKeepsMovingAndSlowsDown) {
    UIEngine t;
    LevelList list(t);
    Input::QueuePointerDown({640, 200});
    t.Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::QueuePointerMove({640, 200 + 25.0f * i});
        t.Frames(1);
    }
    float atRelease = list.Y();
    EXPECT_NEAR(atRelease, 125, 0.01f) << "one to one with the pointer from where the drag started";
    Input::QueuePointerUp({640, 350});
    t.Frames(1);
    float speed = list.scroll->Velocity().y;
    EXPECT_GT(speed, 300) << "let go, it keeps the speed of the flick";

    float last = list.Y(), lastStep = list.Y() - atRelease;
    EXPECT_GT(lastStep, 0);
    for (int i = 0; i < 30; ++i) {
        t.Frames(1);
        float step = list.Y() - last;
        EXPECT_GT(step, 0) << "still moving after " << i << " frames";
        EXPECT_LT(step, lastStep) << "and slowing down";
        last = list.Y(), lastStep = step;
    }
    // After one second of coasting, the speed left is decelerationRate (0.135) of what it was.
    t.Frames(30);
    EXPECT_NEAR(list.scroll->Velocity().y / speed, 0.135f, 0.005f);

    t.Frames(300);
    EXPECT_EQ(list.scroll->Velocity().y, 0) << "it comes to rest";
    float rest = list.Y();
    t.Frames(10);
    EXPECT_EQ(list.Y(), rest);
    EXPECT_GT(rest, atRelease + 100);
    EXPECT_LE(rest, 1600) << "inside its bounds";
}

TEST(Scroll, ScrollbarFollowsTheListAndMovesIt) {
    UIEngine t;
    LevelList list(t);
    SceneObject* bar = MakeImage(Objects::Find("Levels"), "Bar", {850, 160}, {20, 400});
    SceneObject* handle = MakeImage(bar, "Handle", {0, 0}, {0, 0});
    UIRect::Of(*handle).Stretch();
    Scrollbar* scrollbar = bar->AddBehaviour<Scrollbar>();
    scrollbar->direction = ScrollbarDirection::BottomToTop;
    scrollbar->handleRect = handle->GetBehaviour<UIRect>();
    list.scroll->verticalScrollbar = scrollbar;
    t.Frames(2);
    EXPECT_NEAR(scrollbar->size, 400.0f / 2000, 1e-4f);
    EXPECT_NEAR(scrollbar->value, 1, 1e-4f) << "at the top of the list";
    EXPECT_NEAR(handle->GetBehaviour<UIRect>()->ScreenRect().y, 160 + 400 * 0.8f, 0.01f);

    scrollbar->SetValue(0);
    t.Frames(1);
    EXPECT_NEAR(list.Y(), 1600, 0.01f) << "the bar at the bottom shows the end of the list";
    EXPECT_NEAR(scrollbar->value, 0, 1e-4f);

    // Pressing the track brings the handle's middle there: halfway.
    t.Click({860, 360});
    EXPECT_NEAR(scrollbar->value, 0.5f, 0.01f);
    EXPECT_NEAR(list.Y(), 800, 20);
}

TEST(Scroll, WheelMovesTheListUnderThePointerBySensitivity) {
    UIEngine t;
    LevelList list(t);
    list.scroll->scrollSensitivity = 20;
    list.content->anchoredPosition.y = 500;
    Input::QueuePointerMove({640, 400});
    t.Frames(1);
    t.UI().Scroll({0, -3});  // three steps towards the end of the list
    EXPECT_NEAR(list.Y(), 560, 0.01f);
    Input::QueuePointerMove({100, 100});
    t.Frames(1);
    t.UI().Scroll({0, -3});
    EXPECT_NEAR(list.Y(), 560, 0.01f) << "not over the list: nothing scrolls";
}
