// The pointer through the UI: which element a press reaches, what makes a click, what blocks one, the
// buttons' tints, toggles, and the events game behaviours receive.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Mask.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// Like an on-screen swipe button: it notes every pointer event it gets.
class SwipePad : public Behaviour, public PointerTarget {
  public:
    std::vector<std::string> events;
    glm::vec2 lastDrag{0};
    void OnPointerDown(PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(PointerEvent&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEvent&) override { events.push_back("begin"); }
    void OnDrag(PointerEvent& e) override {
        // Successive drags are noted once, so the expected list does not depend on how many moves
        // a test makes. The position is still updated on each of them.
        if (events.empty() || events.back() != "drag") events.push_back("drag");
        lastDrag = e.position;
    }
    void OnEndDrag(PointerEvent&) override { events.push_back("end"); }
};

}  // namespace

// Follows presses at two fixed points while the stacking changes: first overlapping siblings, then
// a covering image that is switched between blocking, letting through and lying underneath.
TEST(Pointer, ClickReachesTheTopMostButtonAndAFullScreenImageBlocksIt) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Menu");
    // Back covers x 100 to 300 and y 100 to 200, Front x 200 to 400 and y 150 to 250. So (250,
    // 175) lies in both and (150, 120) only in Back.
    CountedButton back, front;
    MakeButton(back, &canvas->Object(), "Back", {100, 100}, {200, 100});
    MakeButton(front, &canvas->Object(), "Front", {200, 150}, {200, 100});  // later sibling: on top
    SceneObject* label = Objects::Create("Label", &front.button->Object());
    UIRect::Of(*label).Stretch();
    label->AddBehaviour<Text>()->text = "Play";
    t.Frames(1);

    t.Click({250, 175});  // where both overlap, on the front one's label
    EXPECT_EQ(front.clicks, 1) << "the label passes the press on to its button";
    EXPECT_EQ(back.clicks, 0);
    t.Click({150, 120});
    EXPECT_EQ(back.clicks, 1);

    // A covering image on a canvas sorted above takes every press.
    Canvas* overlay = MakeCanvas("Overlay", 10);
    // Stretched over its whole canvas, it covers both test points. It has no click handler of its
    // own, and its picture alone must stop the press.
    SceneObject* blocker = Objects::Create("Blocker", &overlay->Object());
    UIRect::Of(*blocker).Stretch();
    Image* shade = blocker->AddBehaviour<Image>();
    shade->color = Color(0, 0, 0, 0.5f);
    t.Frames(1);
    t.Click({250, 175});
    t.Click({150, 120});
    // Both counts are the same as before the two clicks, so neither press got through the shade.
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 1);
    EXPECT_TRUE(t.UI().IsPointerOverUI());

    shade->raycastTarget = false;
    t.Click({250, 175});
    EXPECT_EQ(front.clicks, 2) << "a picture that is no raycast target lets presses through";

    // Sorting order decides between canvases, not the order they were made in.
    shade->raycastTarget = true;
    // Menu was given no order of its own, and -1 puts the overlay beneath it although it was made
    // later. The shade is a raycast target again, so only the order can let this press reach
    // Front.
    overlay->sortingOrder = -1;
    t.Click({250, 175});
    EXPECT_EQ(front.clicks, 3);
}

TEST(Pointer, PressOnOneButtonReleasedOnAnotherIsNoClick) {
    UIEngine t;
    // The pointer travels 200 pixels between the buttons. Under a smaller threshold that could
    // count as a drag, and the missing click would prove nothing about the release.
    t.UI().dragThreshold = 1000;  // no drag: a plain press and release
    Canvas* canvas = MakeCanvas("Menu");
    CountedButton a, b;
    MakeButton(a, &canvas->Object(), "A", {100, 100}, {100, 100});
    MakeButton(b, &canvas->Object(), "B", {300, 100}, {100, 100});
    t.Frames(1);

    Input::QueuePointerDown({150, 150});
    t.Frames(1);
    EXPECT_TRUE(a.button->IsPressed());
    Input::QueuePointerMove({350, 150});
    t.Frames(1);
    Input::QueuePointerUp({350, 150});
    t.Frames(1);
    // A saw the press and B the release, and a click needs both on the same button.
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(a.button->IsPressed());

    // Leaving and coming back before letting go still clicks.
    Input::QueuePointerDown({150, 150});
    t.Frames(1);
    // Goes out over B and returns to another point of A. The press still belongs to A, so the
    // release there completes the click.
    Input::QueuePointerMove({350, 150});
    t.Frames(1);
    Input::QueuePointerMove({160, 150});
    t.Frames(1);
    Input::QueuePointerUp({160, 150});
    t.Frames(1);
    EXPECT_EQ(a.clicks, 1);
}

TEST(Pointer, DragFromAButtonCancelsItsClick) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Menu");
    CountedButton a;
    // Large enough that the drag from x = 150 to 200 stays inside, so the click is lost to the
    // drag and not to leaving the button.
    MakeButton(a, &canvas->Object(), "A", {100, 100}, {300, 300});
    SwipePad* pad = canvas->Object().AddBehaviour<SwipePad>();  // a drag handler above the button
    t.Frames(1);
    t.Drag({150, 150}, {200, 150}, 3);
    EXPECT_EQ(a.clicks, 0) << "moving past the drag threshold turns the press into a drag";
    // The pad gets no "down" or "up", because the button below it in the hierarchy took the press.
    // Only the drag events travel up to it.
    EXPECT_EQ(pad->events, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST(Pointer, NonInteractableButtonIgnoresClicksAndShowsItsDisabledTint) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Menu");
    CountedButton buy;
    MakeButton(buy, &canvas->Object(), "Buy", {100, 100}, {200, 100});
    // An uneven colour shows that the tint is multiplied in per channel: (1, 0.5, 0, 1) times 0.5
    // gives (0.5, 0.25, 0, 0.5), alpha included.
    buy.image->color = Color(1, 0.5f, 0, 1);
    Button& b = *buy.button;
    b.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    b.pressedColor = Color(0.7f, 0.7f, 0.7f, 1);
    b.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    b.interactable = false;
    t.Frames(1);

    t.Click({150, 150});
    EXPECT_EQ(buy.clicks, 0);
    EXPECT_EQ(buy.image->DrawColor(), Color(0.5f, 0.25f, 0, 0.5f));
    const UIDrawList& list = t.UI().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].color, Color(0.5f, 0.25f, 0, 0.5f)) << "the front end is given the tinted colour";

    // Interactable again: the tint follows the pointer's state.
    b.interactable = true;
    // The click above left the pointer over the button, so it has to move away first for the
    // normal tint to show.
    Input::QueuePointerMove({10, 10});
    t.Frames(1);
    EXPECT_EQ(buy.image->Tint(), b.normalColor);
    Input::QueuePointerMove({150, 150});
    t.Frames(1);
    EXPECT_EQ(buy.image->Tint(), b.highlightedColor);
    Input::QueuePointerDown({150, 150});
    t.Frames(1);
    EXPECT_EQ(buy.image->Tint(), b.pressedColor);
    Input::QueuePointerUp({150, 150});
    t.Frames(1);
    EXPECT_EQ(buy.clicks, 1);
    // The pointer still rests on the button after the release, so the tint goes back to
    // highlighted and not to normal.
    EXPECT_EQ(buy.image->Tint(), b.highlightedColor);
}

// Puts a button partly outside a masked window and an image wholly outside it, then checks that
// hits and drawing stop at the same border.
TEST(Pointer, MaskHidesAndBlocksHitsOutsideIt) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Menu");
    SceneObject* window = MakeImage(&canvas->Object(), "Window", {100, 100}, {200, 200});
    window->AddBehaviour<Mask>()->showMaskGraphic = false;
    CountedButton wide;
    // Positions are relative to the window, so on screen the button runs from x = 100 to 500 while
    // the window ends at 300.
    MakeButton(wide, window, "Wide", {0, 50}, {400, 100});  // sticks out of the window on the right
    MakeImage(window, "Outside", {250, 250}, {50, 50});     // entirely beyond it
    t.Frames(1);

    t.Click({450, 200});  // on the button, but beyond the window
    EXPECT_EQ(wide.clicks, 0);
    // The hidden part of the button does not count as UI either, so a press there is free for the
    // game.
    EXPECT_FALSE(t.UI().IsPointerOverUI());
    t.Click({250, 200});
    EXPECT_EQ(wide.clicks, 1);

    const UIDrawList& list = t.UI().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u) << "the mask's own picture is hidden, the one outside it is not drawn";
    EXPECT_EQ(list.items[0].object, &wide.button->Object());
    EXPECT_TRUE(list.items[0].clipped);
    // The item keeps its full 400 wide rectangle and carries the window's as a separate clip, so
    // the front end has to do the cutting.
    EXPECT_EQ(list.items[0].clip, Rect(100, 100, 200, 200));
    EXPECT_EQ(list.items[0].rect, Rect(100, 150, 400, 100));
}

// Walks one behaviour through a drag, a plain click and its destruction during a press, asking
// along the way whether the pointer is over the UI.
TEST(Pointer, GameBehavioursGetPressDragAndReleaseAndTheUIReportsThePointerOverIt) {
    UIEngine t;
    TypeRegistry::Register<SwipePad>("SwipePad");
    Canvas* canvas = MakeCanvas("Controls");
    SceneObject* area = MakeImage(&canvas->Object(), "SwipeArea", {0, 0}, {400, 300});
    SwipePad* pad = area->AddBehaviour<SwipePad>();
    t.Frames(1);

    // Starts outside the 400x300 area, so the change to true below comes from the press position.
    Input::QueuePointerMove({600, 600});
    t.Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    Input::QueuePointerDown({100, 100});
    t.Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "game code can tell a swipe that starts on the UI";
    // Four moves, to x = 110, 140, 170 and 200. They end up as a single "drag" entry, with the
    // last position kept.
    for (int x = 110; x <= 200; x += 30) {
        Input::QueuePointerMove({float(x), 100});
        t.Frames(1);
    }
    Input::QueuePointerUp({200, 100});
    t.Frames(1);
    // The release is reported before the end of the drag, and there is no "click" because the
    // press had become a drag.
    EXPECT_EQ(pad->events, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
    EXPECT_EQ(pad->lastDrag, glm::vec2(200, 100));

    pad->events.clear();
    t.Click({50, 50});
    EXPECT_EQ(pad->events, (std::vector<std::string>{"down", "up", "click"}));

    // Destroyed in the middle of its press: the release goes nowhere, and nothing breaks.
    Input::QueuePointerDown({50, 50});
    t.Frames(1);
    // The pad is still the pressed target here, so the event system has to cope with a target that
    // is gone before the release arrives.
    Objects::Destroy(area);
    t.Frames(1);
    Input::QueuePointerUp({50, 50});
    t.Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Builds three options with check marks in one group and clicks the third three times: to switch
// over, to try to turn it off, and to turn it off once the group allows that.
TEST(Pointer, TogglesFlipAndAGroupKeepsOneOn) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Settings");
    SceneObject* groupObject = Objects::Create("Group", &canvas->Object());
    ToggleGroup* group = groupObject->AddBehaviour<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        // The options start at x = 100, 250 and 400, each 100 wide, so a click at (450, 150) hits
        // the third.
        SceneObject* o =
            MakeImage(groupObject, "Option" + std::to_string(i), {100.0f + 150 * i, 100}, {100, 100});
        SceneObject* mark = MakeImage(o, "Check", {25, 25}, {50, 50});
        // The mark covers the middle of its option, exactly where the test clicks, and must leave
        // the press to the option.
        mark->GetBehaviour<Image>()->raycastTarget = false;
        Toggle* toggle = o->AddBehaviour<Toggle>();
        // Set before the listener is connected, so the starting state does not end up in the list
        // of heard events.
        toggle->isOn = i == 0;
        toggle->group = group;
        toggle->graphic = mark->GetBehaviour<Image>();
        // The index is captured by value, as the loop variable is gone when the toggle calls back.
        // Entries read "2+" for on and "2-" for off.
        toggle->onValueChanged.Connect(
            [&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    t.Frames(1);
    // Looks for the check mark's object in a fresh draw list, so it tests what is shown and not
    // just the isOn flag.
    auto drawn = [&](int i) {
        for (const UIDrawItem& item : t.UI().BuildDrawList().items)
            if (item.object == &toggles[size_t(i)]->graphic->Object()) return true;
        return false;
    };
    EXPECT_TRUE(drawn(0));
    EXPECT_FALSE(drawn(1)) << "the check mark shows only while on";

    t.Click({450, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"0-", "2+"})) << "the one turned off hears first";
    EXPECT_TRUE(toggles[2]->isOn);
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(drawn(2));
    EXPECT_FALSE(drawn(0));

    heard.clear();
    // The third is already on, and turning it off would leave the group with none, so the click
    // changes nothing and no listener is called.
    t.Click({450, 150});
    EXPECT_TRUE(heard.empty()) << "the group keeps one on";
    EXPECT_TRUE(toggles[2]->isOn);

    // The same click now succeeds, and with no other option taking over, the group ends with
    // nothing on.
    group->allowSwitchOff = true;
    t.Click({450, 150});
    EXPECT_EQ(heard, (std::vector<std::string>{"2-"}));
    EXPECT_FALSE(group->AnyOn());
}
