// The colour-picker control on a UI element: a press or a drag on its rectangle picks in the
// saturation/value box or the hue strip (layout as in ColorPickerModel, from the settings boxRight and
// stripLeft), and the value-changed event tells the game. It hears the pointer through a raycast
// target (an image) on its object or a child. Its look comes from optional children that it keeps in
// line with the colour: "Box" (an image it fills with the pure hue; gradients above it shade to white
// and black), "Box/Marker" at the saturation and value, "Box/Marker/Swatch" in the colour itself, and
// "Strip" with "Strip/Marker" at the hue. It places Box and Strip on the layout's spans.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/picker/ColorPickerModel.h"
#include "platform/ui/PointerTarget.h"

namespace platform {

class Image;

class ColorPicker : public Behaviour, public PointerTarget {
  public:
    static void Register();

    // Settings.
    Color color{1, 1, 1, 1};  // the colour it starts with
    float boxRight = ColorPickerModel::Layout{}.boxRight;
    float stripLeft = ColorPickerModel::Layout{}.stripLeft;

    Color CurrentColor() const { return model_.CurrentColor(); }
    float R() const { return model_.R(); }
    float G() const { return model_.G(); }
    float B() const { return model_.B(); }
    float A() const { return model_.A(); }
    void SetColor(Color c) { model_.SetColor(c); }
    // A press at a point of the control, in its normalised coordinates; what the pointer calls.
    ColorPickerModel::Part PickAt(glm::vec2 local) { return model_.PickAt(local); }
    Signal<Color>& OnValueChanged() { return model_.onValueChanged; }
    ColorPickerModel& Model() { return model_; }

    void OnCreate() override;
    void OnLateFrame() override;
    unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kDragEvents; }
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;

  private:
    glm::vec2 Local(glm::vec2 screen) const;
    // Moves the markers and fills the box for the colour now chosen.
    void ShowColor();
    ColorPickerModel model_;
    ObjectRef box_, boxMarker_, strip_, stripMarker_;
    Ref<Image> boxImage_, swatch_;
    Hsv shown_{-1, -1, -1, -1};
};

}  // namespace platform
