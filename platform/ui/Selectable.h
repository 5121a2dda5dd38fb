// Base of the elements the player presses: buttons, toggles, scrollbars. It tracks whether the pointer
// is over it or pressing it and tints its target graphic (by default the graphic on its object) with
// the colour of that state; one that is not interactable shows the disabled colour and ignores presses.
#pragma once

#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/UIComponent.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class Transition { None = 0, ColorTint = 1 };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public UIComponent, public PointerTarget {
  public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    SelectionState State() const;
    bool IsPressed() const { return pointer_.pressed; }
    bool IsHovered() const { return pointer_.hovered; }
    Graphic* TargetGraphic() const;

    // Brings what it shows up to date; the UI calls it every frame before drawing.
    virtual void Refresh();

    unsigned PointerEvents() const override {
        return kPointerEnter | kPointerExit | kPointerDown | kPointerUp;
    }
    void OnPointerEnter(PointerEvent&) override { pointer_.hovered = true; }
    void OnPointerExit(PointerEvent&) override { pointer_.hovered = false; }
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override { pointer_.pressed = false; }

  protected:
    Selectable() : UIComponent(UIKind::Other) {}
    // Settings declared on a base need their type spelled out: it cannot be deduced through the base.
    template <class T>
    static TypeBuilder<T>& SelectableFields(TypeBuilder<T>& b) {
        return b.template Field<bool>("interactable", &T::interactable)
            .template Field<Transition>("transition", &T::transition)
            .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
            .template Field<Color>("normalColor", &T::normalColor)
            .template Field<Color>("highlightedColor", &T::highlightedColor)
            .template Field<Color>("pressedColor", &T::pressedColor)
            .template Field<Color>("disabledColor", &T::disabledColor);
    }
    void OnElementEnable() override;
    void OnElementDisable() override;

  private:
    struct PointerState {
        PointerState() = default;
        PointerState(const PointerState&) {}
        PointerState& operator=(const PointerState&) { return *this; }
        bool hovered = false, pressed = false;
    };
    PointerState pointer_;
    // The graphic of its own object, looked up again only when the UI's shape changes.
    struct OwnGraphic {
        OwnGraphic() = default;
        OwnGraphic(const OwnGraphic&) {}
        OwnGraphic& operator=(const OwnGraphic&) { return *this; }
        Ref<Graphic> graphic;
        uint64_t version = 0;
    };
    mutable OwnGraphic own_;
};

}  // namespace platform
