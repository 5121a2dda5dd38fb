// The colour picker: HSV to colour, the box and strip under a point, and the value-changed event.
#include <vector>

#include "platform/core/Objects.h"
#include "platform/sdk/Register.h"
#include "platform/sdk/picker/ColorPicker.h"
#include "platform/sdk/picker/ColorPickerModel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Register.h"
#include "platform/ui/UIRect.h"
#include "tests/sdk/SdkTestSupport.h"

using namespace platform;
using sdk_testing::SdkTest;

namespace {

// Compares channel by channel with a small tolerance, since going through HSV in floats doesn't
// give exact values back.
void ExpectNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

}  // namespace

TEST(ColorPicker, HsvMapsToTheColoursOfTheWheel) {
    struct Case {
        Hsv hsv;
        Color color;
    };
    // Sixths of the hue range step through the pure colours, and hue 1 wraps round to the red of
    // hue 0. Saturation 0 gives grey whatever the hue. In the last row the largest channel is the
    // value, 0.5, and the smallest is 0.5 * (1 - 0.5) = 0.25.
    const Case cases[] = {
        {{0, 1, 1, 1}, {1, 0, 0, 1}},
        {{1.0f / 6, 1, 1, 1}, {1, 1, 0, 1}},
        {{1.0f / 3, 1, 1, 1}, {0, 1, 0, 1}},
        {{0.5f, 1, 1, 1}, {0, 1, 1, 1}},
        {{2.0f / 3, 1, 1, 1}, {0, 0, 1, 1}},
        {{5.0f / 6, 1, 1, 0.5f}, {1, 0, 1, 0.5f}},
        {{1, 1, 1, 1}, {1, 0, 0, 1}},
        {{0.3f, 0, 0.25f, 1}, {0.25f, 0.25f, 0.25f, 1}},
        {{0, 0.5f, 0.5f, 1}, {0.5f, 0.25f, 0.25f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hsv.h << " " << c.hsv.s << " " << c.hsv.v);
        ExpectNear(ColorPickerModel::HsvToColor(c.hsv), c.color);
        // The round trip is judged by colour, not by HSV, because several HSV values give the same
        // colour: hues 0 and 1 are both red, and grey fits any hue.
        ExpectNear(ColorPickerModel::HsvToColor(ColorPickerModel::ColorToHsv(c.color)), c.color);
    }
}

TEST(ColorPicker, ValueChangedFiresWithTheColourUnderThePoint) {
    ColorPickerModel picker;
    std::vector<Color> changes;
    picker.onValueChanged.Connect([&](Color c) { changes.push_back(c); });
    // Taken from the layout, so the points below stay in the box's middle if its width changes.
    const float box = picker.GetLayout().boxRight;

    // The box's middle (on the red hue it starts with), then a third of the way up the strip: green.
    EXPECT_EQ(picker.PickAt({box * 0.5f, 0.5f}), ColorPickerModel::Part::Box);
    ASSERT_EQ(changes.size(), 1u);
    ExpectNear(changes.back(), {0.5f, 0.25f, 0.25f, 1});
    // The strip changes the hue alone. Saturation and value stay at 0.5, so a third of the way up
    // gives a half-dark green, not a pure one.
    EXPECT_EQ(picker.PickAt({0.95f, 1.0f / 3}), ColorPickerModel::Part::HueStrip);
    ASSERT_EQ(changes.size(), 2u);
    ExpectNear(changes.back(), {0.25f, 0.5f, 0.25f, 1});
    ExpectNear(picker.CurrentColor(), changes.back());
    EXPECT_NEAR(picker.G(), 0.5f, 1e-4f);
    // Looking up the colour at the point picked earlier must agree with what picking there
    // produced, now with the new hue.
    ExpectNear(ColorPickerModel::ColorAt(picker.GetLayout(), {box * 0.5f, 0.5f}, picker.CurrentHsv()),
               picker.CurrentColor());

    // A drag stays in the part it began in (the strip), clamped to it.
    picker.DragTo({-1.0f, 0.5f});
    ExpectNear(picker.CurrentColor(), {0.25f, 0.5f, 0.5f, 1});
    // y = 2 is clamped to 1, and hue 1 is red again.
    picker.DragTo({2.0f, 2.0f});
    ExpectNear(picker.CurrentColor(), {0.5f, 0.25f, 0.25f, 1});
    picker.EndPick();

    size_t before = changes.size();
    // Halfway between the box's right edge and the strip's left edge lies a gap that belongs to
    // neither.
    EXPECT_EQ(picker.PickAt({(box + picker.GetLayout().stripLeft) / 2, 0.5f}), ColorPickerModel::Part::None);
    EXPECT_EQ(picker.PickAt({0.5f, 1.5f}), ColorPickerModel::Part::None);
    picker.DragTo({0.1f, 0.1f});
    // The hue is now 1 with saturation and value at 0.5, so the box's middle yields the present
    // colour and no event is due.
    EXPECT_EQ(picker.PickAt({box * 0.5f, 0.5f}), ColorPickerModel::Part::Box) << "the same colour again";
    EXPECT_EQ(changes.size(), before) << "no change, no event; a drag after a miss picks nothing";

    picker.SetColor({0.972549f, 0.7254902f, 0.8117647f, 1});
    ASSERT_EQ(changes.size(), before + 1);
    ExpectNear(picker.CurrentColor(), {0.972549f, 0.7254902f, 0.8117647f, 1});
    EXPECT_NEAR(picker.A(), 1, 1e-6f);

    // Grey keeps the strip's hue, so moving into the box later starts from it.
    picker.SetColor({0.5f, 0.5f, 0.5f, 1});
    // Grey has no hue of its own, so a plain conversion could reset it to 0. The pink set before
    // it has a hue of about 0.94, which must survive.
    float hue = picker.CurrentHsv().h;
    EXPECT_GT(hue, 0.8f);
}

// A separate suite name is needed, since GoogleTest doesn't allow TEST and TEST_F to share one.
class ColorPickerControl : public SdkTest {};

TEST_F(ColorPickerControl, PressAndDragOnTheControlPickThroughThePointerRouting) {
    StartEngine();
    RegisterUITypes();
    RegisterSdkTypes();
    SceneObject* canvas = Objects::Create("Canvas");
    canvas->AddBehaviour<Canvas>();
    SceneObject* o = Objects::Create("Picker 2.0", canvas);
    UIRect& rect = UIRect::Of(*o);
    // With anchors and pivot at zero, the position is the lower left corner, so the control covers
    // x from 100 to 600 and y from 100 to 300.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0);
    rect.anchoredPosition = {100, 100};
    rect.sizeDelta = {500, 200};
    o->AddBehaviour<Image>();  // what catches the pointer
    auto* picker = o->AddBehaviour<ColorPicker>();
    // Set before the handler is connected, so this change isn't counted below.
    picker->SetColor({1, 0, 0, 1});
    std::vector<Color> changes;
    picker->OnValueChanged().Connect([&](Color c) { changes.push_back(c); });
    Frames(1);

    // Fractions of the control's width become canvas positions: the strip is pressed at 100 + 475
    // = 575.
    const float boxRight = 100 + 500 * picker->boxRight, stripX = 100 + 500 * 0.95f;
    Tap({100 + (boxRight - 100) * 0.5f, 200});  // the middle of the box
    ASSERT_EQ(changes.size(), 1u);
    ExpectNear(changes.back(), {0.5f, 0.25f, 0.25f, 1});

    // Up the hue strip to a third of its height: green.
    Input::QueuePointerDown({stripX, 100});
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
        // The pointer also drifts right, ending at x = 735, well past the edge at 600. The drag
        // must keep following its height, which ends 66.7 above the bottom, a third of 200.
        Input::QueuePointerMove({stripX + 40 * float(i), 100 + 200.0f / 3 * float(i) / 4});
        Frames(1);
    }
    Input::QueuePointerUp({stripX + 160, 100 + 200.0f / 3});
    Frames(1);
    ExpectNear(picker->CurrentColor(), {0.25f, 0.5f, 0.25f, 1});
    ExpectNear(changes.back(), picker->CurrentColor());
    EXPECT_NEAR(picker->G(), 0.5f, 1e-3f);

    size_t before = changes.size();
    Tap({700, 400});  // off the control
    EXPECT_EQ(changes.size(), before);
}

TEST_F(ColorPickerControl, ItsBoxAndMarkersFollowTheColourChosen) {
    StartEngine();
    RegisterUITypes();
    RegisterSdkTypes();
    SceneObject* canvas = Objects::Create("Canvas");
    canvas->AddBehaviour<Canvas>();
    SceneObject* o = Objects::Create("Picker", canvas);
    // Nothing hands these children to the picker, so it has to find them in the hierarchy. Two are
    // called Marker and differ only by their parent.
    SceneObject* box = Objects::Create("Box", o);
    auto* fill = box->AddBehaviour<Image>();
    SceneObject* marker = Objects::Create("Marker", box);
    auto* swatch = Objects::Create("Swatch", marker)->AddBehaviour<Image>();
    SceneObject* strip = Objects::Create("Strip", o);
    SceneObject* hueMarker = Objects::Create("Marker", strip);
    auto* picker = o->AddBehaviour<ColorPicker>();
    Frames(1);
    EXPECT_EQ(UIRect::Of(*box).anchorMax.x, picker->boxRight) << "the box laid out on its span";
    EXPECT_EQ(UIRect::Of(*strip).anchorMin.x, picker->stripLeft);

    picker->SetColor({0.25f, 0.5f, 0.5f, 1});  // hue 1/2, saturation 1/2, value 1/2
    Frames(1);
    // The box is filled with the pure hue at full saturation and value, while the swatch shows the
    // colour actually chosen.
    ExpectNear(fill->color, {0, 1, 1, 1});
    ExpectNear(swatch->color, {0.25f, 0.5f, 0.5f, 1});
    // The box marker's anchors are saturation across and value up, and the strip marker's height
    // is the hue. All three are 0.5 for this colour.
    EXPECT_NEAR(UIRect::Of(*marker).anchorMin.x, 0.5f, 1e-4f);
    EXPECT_NEAR(UIRect::Of(*marker).anchorMin.y, 0.5f, 1e-4f);
    EXPECT_NEAR(UIRect::Of(*hueMarker).anchorMin.y, 0.5f, 1e-4f);
}
