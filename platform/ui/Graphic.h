// Something a canvas draws: a picture or a text. With raycastTarget it also catches the pointer, so the
// element (and whatever covers the screen under it) gets presses only where it is drawn.
#pragma once

#include "platform/core/Color.h"
#include "platform/ui/UIComponent.h"

namespace platform {

template <class T>
class TypeBuilder;

class Graphic : public UIComponent {
  public:
    Color color;
    bool raycastTarget = true;

    // The colour it is drawn in: its own, times the tint its button or toggle gives it.
    Color DrawColor() const { return color * tint_; }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

  protected:
    Graphic() : UIComponent(UIKind::Graphic) {}
    // Settings declared on a base need their type spelled out: it cannot be deduced through the base.
    template <class T>
    static TypeBuilder<T>& GraphicFields(TypeBuilder<T>& b) {
        return b.template Field<Color>("color", &T::color)
            .template Field<bool>("raycastTarget", &T::raycastTarget);
    }

  private:
    Color tint_;
};

}  // namespace platform
