// Canvas scaling, anchors, pivots and local scale, the "rect" key of data files, and layout groups with
// content size fitters: the rectangles the player would see.
#include <gtest/gtest.h>

#include "platform/core/DataFile.h"
#include "platform/core/Resources.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// Compares within a hundredth of a pixel, since scales such as 2/3 have no exact float. The label
// tells which rectangle failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// The path is relative to the HUD object, which must exist, so callers start the "Layout" scene
// first. A path that is not found gives null.
UIRect* RectOf(const char* path) {
    SceneObject* o = Objects::Find("HUD")->FindChild(path);
    return o ? o->GetBehaviour<UIRect>() : nullptr;
}

}  // namespace

// Runs the same scene at each screen size and match value and checks the canvas first, then
// rectangles with different anchors, all worked out from the expected scale.
TEST(Layout, CanvasScalingAndAnchorsAtTwoScreenSizes) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // Reference 1080x1920. Landscape matches its width (x1.185) or its height (x0.375); portrait is
    // 2/3 of the reference either way; halfway blends in log space, which here lands on 2/3 too (a
    // plain average would give 0.78).
    const Case cases[] = {
        {1280, 720, 0.0f, 1280.0f / 1080}, {1280, 720, 1.0f, 720.0f / 1920}, {1280, 720, 0.5f, 2.0f / 3},
        {720, 1280, 0.0f, 2.0f / 3},       {720, 1280, 1.0f, 2.0f / 3},
    };
    for (const Case& c : cases) {
        UIEngine t;
        // The size is set before the scene starts and the match value before the first frame, so
        // the first layout already uses both.
        Device::SetScreenSize(c.width, c.height);
        ASSERT_TRUE(t.engine.Start("Layout"));
        Objects::Find("HUD")->GetBehaviour<CanvasScaler>()->matchWidthOrHeight = c.match;
        t.Frames(1);
        const float s = c.scale, w = float(c.width), h = float(c.height);
        std::string label =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        Canvas* canvas = Objects::Find("HUD")->GetBehaviour<Canvas>();
        // The canvas size is in its own units, screen pixels divided by the scale. At 1280 wide
        // and a scale of 0.375 that is about 3413.
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f) << label;
        EXPECT_NEAR(canvas->Size().x, w / s, 0.01f) << label;

        // Stretched across the top and 200 units tall. At a scale of 0.375 it is 75 pixels high
        // and starts at y = 645.
        ExpectRect(RectOf("TopBar")->ScreenRect(), {0, h - 200 * s, w, 200 * s}, label + " top bar");
        // Anchored at the bottom right: 100 units wide from 120 units before the edge, which
        // leaves a margin of 20.
        ExpectRect(RectOf("Corner")->ScreenRect(), {w - 120 * s, 30 * s, 100 * s, 50 * s}, label + " corner");
        // Panel: 400x300 about the centre, then scaled 2x about its pivot, children included.
        ExpectRect(RectOf("Panel")->ScreenRect(), {w / 2 - 400 * s, h / 2 - 300 * s, 800 * s, 600 * s},
                   label + " panel");
        // Inset by 10 units on each side, the child is 380x280. The parent's 2x scale makes that
        // 760x560, still about the screen centre.
        ExpectRect(RectOf("Panel/Inner")->ScreenRect(), {w / 2 - 380 * s, h / 2 - 280 * s, 760 * s, 560 * s},
                   label + " inset child");
        EXPECT_NEAR(RectOf("Panel/Inner")->Size().x, 380, 0.01f) << label << ": own units stay unscaled";
    }
}

TEST(Layout, ScreenResizeIsFollowedNextFrame) {
    UIEngine t;
    ASSERT_TRUE(t.engine.Start("Layout"));
    t.Frames(1);
    Device::SetScreenSize(720, 1280);
    t.Frames(1);
    // At 720x1280 both width and height give a scale of 2/3, so the expected bar of about 133
    // pixels does not depend on the scene's match value.
    ExpectRect(RectOf("TopBar")->ScreenRect(), {0, 1280 - 200 * 2.0f / 3, 720, 200 * 2.0f / 3},
               "after resize");
}

// Loads templates with a faulty "rect" key. Each load has to give null and an error that holds
// both the place inside the JSON and the file name.
TEST(Layout, RectKeyErrorsNameTheFileAndPath) {
    UIEngine t;
    struct Case {
        const char* path;
        const char* where;
    };
    const Case cases[] = {{"Bad/Rect", "/rect/sizeDelta"}, {"Bad/RectKey", "/rect/anchors"}};
    for (const Case& c : cases) {
        std::string error;
        auto file =
            std::filesystem::path(SPRINTWAY_UI_FIXTURES_DIR) / "resources" / (std::string(c.path) + ".json");
        EXPECT_EQ(DataFile::LoadTemplate(t.engine, file, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        EXPECT_NE(error.find(std::string(c.path) + ".json"), std::string::npos) << error;
    }
}

// Connects one listener to the template and another to its copy, then clicks the copy. The two
// counters show which connections the copy really has.
TEST(Layout, TemplateCopiesKeepSettingsButNotListeners) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Shop");
    SceneObject* item = Resources::Get().LoadTemplate("UI/ShopItem");
    ASSERT_NE(item, nullptr);
    int originalClicks = 0;
    item->GetBehaviour<Button>()->onClick.Connect([&] { ++originalClicks; });

    SceneObject* copy = Objects::Instantiate(*item, &canvas->Object());
    UIRect* r = copy->GetBehaviour<UIRect>();
    // A negative y moves down from the top anchor. The 200x80 copy then covers x 10 to 210 and y
    // 630 to 710, and the click at (50, 680) falls inside.
    r->anchoredPosition = {10, -10};
    int copyClicks = 0;
    copy->GetBehaviour<Button>()->onClick.Connect([&] { ++copyClicks; });
    t.Frames(1);
    ExpectRect(r->ScreenRect(), {10, 720 - 10 - 80, 200, 80}, "copied rect, anchored at the top left");
    EXPECT_EQ(copy->GetBehaviour<Image>()->sprite, "UI/Frame");
    EXPECT_TRUE(copy->GetBehaviour<Image>()->sliced);
    EXPECT_EQ(copy->GetBehaviour<Button>()->disabledColor, Color(0.5f, 0.5f, 0.5f, 0.25f));

    t.Click({50, 680});  // on the copy's label, which lets the pointer through to the button
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(originalClicks, 0) << "a template gets no steps, and its listeners are not copied";
}

// Checks a stack of images and a text against hand-computed offsets, then adds a child and
// activates a hidden one to see the content grow and the later children move.
TEST(Layout, VerticalLayoutStacksChildrenAndFitterGrowsContent) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("List");
    SceneObject* content = Objects::Create("Content", &canvas->Object());
    UIRect& cr = UIRect::Of(*content);
    // With anchors and pivot at the top left, the content's top edge stays at 720 - 50 = 670 and
    // any growth goes downwards.
    cr.anchorMin = {0, 1};
    cr.anchorMax = {0, 1};
    cr.pivot = {0, 1};
    cr.anchoredPosition = {100, -50};
    // The height of 10 is only a start, as the fitter replaces it. The width stays 300, and less
    // 10 of padding on each side it gives the children 280.
    cr.sizeDelta = {300, 10};
    auto* group = content->AddBehaviour<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 10};  // left, right, top, bottom
    group->spacing = 5;
    auto* fitter = content->AddBehaviour<ContentSizeFitter>();
    fitter->verticalFit = FitMode::PreferredSize;

    // The image is made 50x50, but the layout is expected to use the preferred height given here
    // and the group's width.
    auto addItem = [&](const std::string& name, float height) {
        SceneObject* o = MakeImage(content, name, {0, 0}, {50, 50});
        o->AddBehaviour<LayoutElement>()->preferredHeight = height;
        return o;
    };
    addItem("A", 40);
    addItem("B", 60);
    // Sits between B and the label, so that activating it later has to push the label down.
    SceneObject* hidden = addItem("Hidden", 500);
    hidden->SetActive(false);
    SceneObject* label = Objects::Create("Label", content);
    UIRect::Of(*label);
    Text* text = label->AddBehaviour<Text>();
    text->text = "one\ntwo\nthree";  // three lines of 1.2 x 20
    text->fontSize = 20;
    t.Frames(1);

    const float top = 720 - 50;
    auto rectOf = [](SceneObject* o) { return o->GetBehaviour<UIRect>()->ScreenRect(); };
    // Offsets from the content's top: A starts after the padding at 20, B at 20 + 40 + 5 = 65, the
    // label at 65 + 60 + 5 = 130.
    ExpectRect(rectOf(content->FindChild("A")), {110, top - 20 - 40, 280, 40}, "first child");
    ExpectRect(rectOf(content->FindChild("B")), {110, top - 65 - 60, 280, 60}, "second, 5 below");
    ExpectRect(rectOf(label), {110, top - 130 - 72, 280, 72}, "text sized to its lines");
    // The sum is 212: top padding, three children with two gaps between them, bottom padding. The
    // hidden child adds neither its height nor a gap.
    EXPECT_NEAR(cr.Size().y, 20 + 40 + 5 + 60 + 5 + 72 + 10, 0.01f) << "inactive children take no room";

    addItem("C", 30);
    t.Frames(1);
    EXPECT_NEAR(cr.Size().y, 212 + 5 + 30, 0.01f) << "the content grows with a new item";
    // C starts where the label ends plus one gap: 130 + 72 + 5 = 207.
    ExpectRect(rectOf(content->FindChild("C")), {110, top - 207 - 30, 280, 30}, "new item at the bottom");

    hidden->SetActive(true);
    t.Frames(1);
    EXPECT_NEAR(cr.Size().y, 247 + 5 + 500, 0.01f);
    // The hidden item takes over offset 130, so the label starts at 130 + 500 + 5 = 635.
    EXPECT_NEAR(rectOf(label).y, top - 635 - 72, 0.01f) << "later children move down";
}

// A canvas is laid out again only when something its layout reads changed, and then the player sees
// the change the next frame, whatever it was.
TEST(Layout, AnIdleCanvasIsNotLaidOutAgainButEveryChangeShowsNextFrame) {
    // One edit to a settled list and the content height it must lead to. The edits are captureless
    // lambdas, so they fit a plain function pointer.
    struct Change {
        const char* what;
        void (*apply)(SceneObject& content, Text& label);
        float height;  // of the content afterwards: 20 + 40 + 5 + 72 + 10 before
    };
    // The starting height is 147. A fourth line adds 24 (171), font size 10 halves the text to 36
    // (111), A at 60 adds 20 (167), a gap of 15 adds 10 (157). With MinSize only padding and gap
    // remain: 20 + 5 + 10 = 35.
    const Change changes[] = {
        {"a measured text", [](SceneObject&, Text& l) { l.text += "\nfour"; }, 171},
        {"a measured text's size", [](SceneObject&, Text& l) { l.fontSize = 10; }, 111},
        {"a layout element",
         [](SceneObject& c, Text&) { c.FindChild("A")->GetBehaviour<LayoutElement>()->preferredHeight = 60; },
         167},
        {"the group's spacing",
         [](SceneObject& c, Text&) { c.GetBehaviour<VerticalLayoutGroup>()->spacing = 15; }, 157},
        {"the fitter",
         [](SceneObject& c, Text&) { c.GetBehaviour<ContentSizeFitter>()->verticalFit = FitMode::MinSize; },
         35},  // nothing in it has a minimum height
        {"the content's scale",
         [](SceneObject& c, Text&) {
             // Scaling changes the rectangle on screen, 294 pixels high, but not the height in the
             // content's own units, which stays 147.
             c.SetLocalScale({1, 2, 1});
         },
         147},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Each change gets its own engine and list, so no edit builds on the one before and the
        // layout count is taken afresh.
        UIEngine t;
        Canvas* canvas = MakeCanvas("List");
        SceneObject* content = Objects::Create("Content", &canvas->Object());
        UIRect& cr = UIRect::Of(*content);
        cr.anchorMin = cr.anchorMax = cr.pivot = {0, 1};
        cr.sizeDelta = {300, 10};
        content->AddBehaviour<VerticalLayoutGroup>()->padding = {10, 10, 20, 10};
        content->GetBehaviour<VerticalLayoutGroup>()->spacing = 5;
        content->AddBehaviour<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        MakeImage(content, "A", {0, 0}, {50, 50})->AddBehaviour<LayoutElement>()->preferredHeight = 40;
        SceneObject* label = Objects::Create("Label", content);
        UIRect::Of(*label);
        Text* text = label->AddBehaviour<Text>();
        text->text = "one\ntwo\nthree";
        text->fontSize = 20;
        // Gives the text measurement, the group and the fitter time to settle before the layout
        // count is read.
        t.Frames(3);
        ASSERT_NEAR(cr.Size().y, 147, 0.01f);

        // The counter is the only way to see an unneeded layout here, as the rectangles would come
        // out the same.
        const uint64_t settled = t.UI().Tree().Layouts();
        t.Frames(10);
        EXPECT_EQ(t.UI().Tree().Layouts(), settled) << "nothing changed: no layout";

        change.apply(*content, *text);
        t.Frames(1);
        EXPECT_NEAR(cr.Size().y, change.height, 0.01f);
        // The pivot is at the top left, so neither a new height nor a new scale may move the top
        // edge away from 720.
        EXPECT_NEAR(cr.ScreenRect().y + cr.ScreenRect().height, 720, 0.01f) << "still at the top";
        const float scaleY = content->LocalScale().y;
        EXPECT_NEAR(cr.ScreenRect().height, change.height * scaleY, 0.01f);
        t.Frames(10);
        // Eleven frames have run since the change and at most two of them may have cost a layout.
        // A canvas that kept marking itself changed would go past this.
        EXPECT_LE(t.UI().Tree().Layouts(), settled + 2) << "settled again";
    }
}

// No layout group or fitter reads this text's size, so its rectangle depends on its own anchors
// and size alone and a new string must not cost a layout.
TEST(Layout, AnUnmeasuredTextChangesNothingAndIsNotLaidOutFor) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("HUD");
    SceneObject* score = Objects::Create("Score", &canvas->Object());
    Place(score, {10, 10}, {200, 40});
    Text* text = score->AddBehaviour<Text>();
    text->text = "0";
    t.Frames(2);
    const uint64_t before = t.UI().Tree().Layouts();
    for (int i = 1; i <= 10; ++i) {
        text->text = std::to_string(i * 100);
        t.Frames(1);
    }
    EXPECT_EQ(t.UI().Tree().Layouts(), before) << "a score counting up moves no rectangle";
    // The counterpart to the check above: a change to the rectangle itself must still show after
    // one frame.
    score->GetBehaviour<UIRect>()->anchoredPosition = {20, 10};
    t.Frames(1);
    EXPECT_NEAR(score->GetBehaviour<UIRect>()->ScreenRect().x, 20, 0.01f);
}

// Reordering or moving elements leaves every UI element enabled, and the next frame still shows it.
TEST(Layout, ReorderedAndReparentedElementsShowNextFrame) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("List");
    SceneObject* group = Objects::Create("Group", &canvas->Object());
    UIRect& gr = UIRect::Of(*group);
    gr.anchorMin = gr.anchorMax = gr.pivot = {0, 1};
    gr.sizeDelta = {100, 300};
    group->AddBehaviour<VerticalLayoutGroup>();
    SceneObject* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = Objects::Create(std::string(1, char('A' + i)), group);
        UIRect::Of(*items[i]);
        items[i]->AddBehaviour<LayoutElement>()->preferredHeight = 10;
    }
    SceneObject* aside = Objects::Create("Aside", &canvas->Object());
    Place(aside, {500, 0}, {100, 100});
    t.Frames(3);
    auto top = [](SceneObject* o) { return 720 - (o->GetBehaviour<UIRect>()->ScreenRect().y + 10); };
    ASSERT_NEAR(top(items[2]), 20, 0.01f);

    items[2]->SetSiblingIndex(0);
    t.Frames(1);
    EXPECT_NEAR(top(items[2]), 0, 0.01f) << "first now";
    EXPECT_NEAR(top(items[1]), 20, 0.01f);

    items[0]->SetParent(aside, false);
    t.Frames(1);
    EXPECT_NEAR(top(items[1]), 10, 0.01f) << "one fewer above it";
    EXPECT_NEAR(items[0]->GetBehaviour<UIRect>()->ScreenRect().x, 500, 0.01f) << "in its new parent";
}
