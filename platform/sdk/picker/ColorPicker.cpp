#include "platform/sdk/picker/ColorPicker.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/UIRect.h"

namespace platform {

void ColorPicker::OnCreate() {
    model_.SetLayout({boxRight, stripLeft});
    model_.SetColorWithoutNotify(color);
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

void ColorPicker::OnPointerUp(PointerEvent&) {
    model_.EndPick();
}

}  // namespace platform
