#include "platform/sdk/picker/ColorPicker.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace platform {
namespace {

// Stretches o over its parent's full height, between two fractions of the parent's width; the
// offsets stay as they are.
void Span(SceneObject* o, float left, float right) {
    if (!o) return;
    UIRect& r = UIRect::Of(*o);
    r.anchorMin = {left, 0};
    r.anchorMax = {right, 1};
}

// Anchors the marker's pivot at a point of its parent.
void Place(SceneObject* marker, glm::vec2 at) {
    if (!marker) return;
    UIRect& r = UIRect::Of(*marker);
    r.anchorMin = r.anchorMax = at;
    r.anchoredPosition = {0, 0};
}

}  // namespace

void ColorPicker::OnCreate() {
    model_.SetLayout({boxRight, stripLeft});
    // Sets the starting colour without raising the value-changed event.
    model_.SetColorWithoutNotify(color);
    SceneObject& self = Object();
    box_ = self.FindChild("Box");
    boxMarker_ = self.FindChild("Box/Marker");
    strip_ = self.FindChild("Strip");
    stripMarker_ = self.FindChild("Strip/Marker");
    if (box_) boxImage_ = box_->GetBehaviour<Image>();
    if (SceneObject* swatch = self.FindChild("Box/Marker/Swatch")) swatch_ = swatch->GetBehaviour<Image>();
    Span(box_.Get(), 0, boxRight);
    Span(strip_.Get(), stripLeft, 1);
    ShowColor();
}

void ColorPicker::OnLateFrame() {
    // Compares HSV rather than RGB: on a grey, a new hue leaves the colour alone but must still
    // move the strip's marker and refill the box.
    if (model_.CurrentHsv() != shown_) ShowColor();
}

void ColorPicker::ShowColor() {
    const Hsv& hsv = model_.CurrentHsv();
    shown_ = hsv;
    if (boxImage_) boxImage_->color = ColorPickerModel::HsvToColor({hsv.h, 1, 1, 1});
    if (swatch_) swatch_->color = model_.CurrentColor();
    Place(boxMarker_.Get(), {hsv.s, hsv.v});
    Place(stripMarker_.Get(), {0.5f, hsv.h});
}

glm::vec2 ColorPicker::Local(glm::vec2 screen) const {
    return UIRect::Of(Object()).ScreenToNormalized(screen);
}

void ColorPicker::OnPointerDown(PointerEvent& e) {
    model_.PickAt(Local(e.position));
}

void ColorPicker::OnDrag(PointerEvent& e) {
    model_.DragTo(Local(e.position));
}

void ColorPicker::OnEndDrag(PointerEvent&) {
    model_.EndPick();
}

// Ends a press that never became a drag; after a drag, a second EndPick changes nothing.
void ColorPicker::OnPointerUp(PointerEvent&) {
    model_.EndPick();
}

void ColorPicker::Register() {
    TypeRegistry::Register<ColorPicker>("ColorPicker")
        .Field("color", &ColorPicker::color)
        .Field("boxRight", &ColorPicker::boxRight)
        .Field("stripLeft", &ColorPicker::stripLeft);
}

}  // namespace platform
