// A label is laid out again only when something it depends on changed: a long catalogue line costs its
// layout once, not every frame.
#include <gtest/gtest.h>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

TEST(TextCache, ALongLabelIsLaidOutOnceAcrossFramesThatChangeNothing) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Labels");
    SceneObject* o = Objects::Create("Label", &canvas->Object());
    Place(o, {0, 0}, {600, 400});
    Text* text = o->AddBehaviour<Text>();
    text->text = std::string(1 << 18, 'a');
    t.Frames(1);
    t.UI().BuildDrawList();
    uint64_t before = Text::LayoutsMade();
    for (int i = 0; i < 5; ++i) {
        t.Frames(1);
        t.UI().BuildDrawList();
    }
    text->text += "b";
    t.UI().BuildDrawList();
    EXPECT_EQ(Text::LayoutsMade(), before + 1) << "a change is laid out";
    before = Text::LayoutsMade();
    for (int i = 0; i < 5; ++i) {
        text->text = std::string(1 << 18, 'a') + "b";  // set again every frame, as a game may
        t.Frames(1);
        t.UI().BuildDrawList();
    }
    EXPECT_EQ(Text::LayoutsMade(), before);
}

TEST(TextCache, ALabelInAFittedListIsLaidOutOnceAcrossFramesThatChangeNothing) {
    struct Case {
        const char* what;
        bool bestFit;
        FitMode horizontal;
    };
    for (Case c :
         {Case{"plain", false, FitMode::PreferredSize}, Case{"best fit", true, FitMode::PreferredSize},
          Case{"best fit, width from the list", true, FitMode::Unconstrained},
          Case{"width from the list", false, FitMode::Unconstrained}}) {
        SCOPED_TRACE(c.what);
        UIEngine t;
        Canvas* canvas = MakeCanvas("List");
        SceneObject* content = Objects::Create("Content", &canvas->Object());
        UIRect& cr = UIRect::Of(*content);
        cr.anchorMin = {0, 1};
        cr.anchorMax = {0, 1};
        cr.pivot = {0, 1};
        cr.sizeDelta = {300, 10};
        content->AddBehaviour<VerticalLayoutGroup>()->padding = {3, 3, 3, 0};
        auto* fitter = content->AddBehaviour<ContentSizeFitter>();
        fitter->verticalFit = FitMode::PreferredSize;
        fitter->horizontalFit = c.horizontal;
        SceneObject* label = Objects::Create("Text", content);
        UIRect::Of(*label);
        Text* text = label->AddBehaviour<Text>();
        text->bestFit = c.bestFit;
        std::string line(200, 'b');
        for (int i = 0; i < 200; ++i)
            text->text += line + " " + line + "\n";
        t.Frames(1);
        t.UI().BuildDrawList();
        uint64_t before = Text::LayoutsMade();
        for (int i = 0; i < 5; ++i) {
            t.Frames(1);
            t.UI().BuildDrawList();
        }
        EXPECT_EQ(Text::LayoutsMade(), before);
    }
}
