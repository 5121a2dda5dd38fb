// The order the front end is given: canvases by render mode, sorting layer and order; elements by
// hierarchy, following moves in the hierarchy that no element hears of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/SortingLayers.h"
#include "tests/ui/UITestSupport.h"

using namespace platform;
using namespace ui_test;

namespace {

// Asks for the draw list afresh and reduces it to object names in drawing order, so a whole
// ordering can be compared in one line.
std::vector<std::string> DrawnNames(UIEngine& t) {
    std::vector<std::string> names;
    for (const UIDrawItem& item : t.UI().BuildDrawList().items)
        names.push_back(item.object->Name());
    return names;
}

}  // namespace

// Builds three canvases whose creation order and sorting orders both disagree with the expected
// result, then changes the hierarchy and the sorting step by step, with a frame before each new
// check.
TEST(DrawList, CanvasesBySortingLayerAndOrderThenElementsByHierarchy) {
    UIEngine t;
    SortingLayers::Set({"Default", "Popups"});
    // Made first and given the lowest order, yet expected last: only its sorting layer can put it
    // there.
    Canvas* popups = MakeCanvas("Popups", -5);
    popups->sortingLayerName = "Popups";
    Canvas* hud = MakeCanvas("Hud", 3);
    // It has the highest order of the three, 100, and is still expected first, so the render mode
    // has to count before the order.
    Canvas* world = MakeCanvas("World", 100);
    world->renderMode = RenderMode::ScreenCamera;
    SceneObject* camera = Objects::Create("Camera");
    world->camera = camera;
    world->planeDistance = 7;
    MakeImage(&popups->Object(), "Popup", {0, 0}, {10, 10});
    SceneObject* panel = MakeImage(&hud->Object(), "Panel", {0, 0}, {100, 100});
    MakeImage(panel, "Icon", {0, 0}, {10, 10});
    MakeImage(&hud->Object(), "Score", {0, 0}, {10, 10});
    MakeImage(&world->Object(), "Marker", {0, 0}, {10, 10});
    t.Frames(1);

    const UIDrawList& list = t.UI().BuildDrawList();
    ASSERT_EQ(list.canvases.size(), 3u);
    EXPECT_EQ(list.canvases[0].canvas, world) << "camera canvases sit in the world, under the overlays";
    EXPECT_EQ(list.canvases[0].camera, ObjectRef(camera));
    EXPECT_EQ(list.canvases[0].planeDistance, 7);
    EXPECT_EQ(list.canvases[1].canvas, hud);
    EXPECT_EQ(list.canvases[2].canvas, popups) << "a higher sorting layer beats a higher order";
    // Within a canvas a parent comes before its children, and a child before its parent's next
    // sibling: Panel, Icon, Score.
    EXPECT_EQ(DrawnNames(t), (std::vector<std::string>{"Marker", "Panel", "Icon", "Score", "Popup"}));

    // Moves the elements themselves never hear of.
    panel->SetSiblingIndex(1);
    // Panel now follows Score, and Icon moves along with its parent.
    t.Frames(1);
    EXPECT_EQ(DrawnNames(t), (std::vector<std::string>{"Marker", "Score", "Panel", "Icon", "Popup"}));
    // The new child goes behind the existing ones, so Icon is drawn after Popup.
    Objects::Find("Icon")->SetParent(&popups->Object());
    t.Frames(1);
    EXPECT_EQ(DrawnNames(t), (std::vector<std::string>{"Marker", "Score", "Panel", "Popup", "Icon"}));
    SceneObject* group = Objects::Create("Group", panel);  // a plain object, holding an image
    MakeImage(group, "Badge", {0, 0}, {10, 10});
    group->SetActive(false);
    t.Frames(1);
    // Badge is itself active, but its inactive parent keeps it out of the list.
    EXPECT_EQ(DrawnNames(t), (std::vector<std::string>{"Marker", "Score", "Panel", "Popup", "Icon"}));
    group->SetActive(true);
    // With both overlays in the Default layer the order decides: Popups at -5 goes under Hud at 0.
    hud->sortingOrder = 0;
    popups->sortingLayerName = "Default";
    t.Frames(1);
    EXPECT_EQ(DrawnNames(t),
              (std::vector<std::string>{"Marker", "Popup", "Icon", "Score", "Panel", "Badge"}));
    Objects::Destroy(group);
    t.Frames(1);
    EXPECT_EQ(DrawnNames(t), (std::vector<std::string>{"Marker", "Popup", "Icon", "Score", "Panel"}));
    // The layers are static and outlive this engine, so the extra one is taken away again for the
    // tests that follow.
    SortingLayers::Set({"Default"});
}

TEST(DrawList, AGradientCarriesBothEndsTintedAndItsDirection) {
    UIEngine t;
    Canvas* canvas = MakeCanvas("Canvas");
    SceneObject* o = MakeImage(&canvas->Object(), "Shade", {0, 0}, {100, 50});
    auto* image = o->GetBehaviour<Image>();
    image->color = {1, 1, 1, 1};
    image->gradient = Gradient::Vertical;
    image->gradientColor = {0, 0, 0, 0.5f};
    // The tint multiplies both ends: white becomes 0.5 grey with alpha 1, while the black end
    // stays black and keeps its alpha of 0.5 x 1.
    image->SetTint({0.5f, 0.5f, 0.5f, 1});
    t.Frames(1);
    const UIDrawList& list = t.UI().BuildDrawList();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].gradient, uint8_t(Gradient::Vertical));
    EXPECT_EQ(list.items[0].color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(list.items[0].gradientColor, Color(0, 0, 0, 0.5f));
}
