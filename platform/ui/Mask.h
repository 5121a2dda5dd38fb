// Cuts its children off at its rectangle, for drawing and for the pointer alike: a point outside the
// mask reaches none of them. Its own graphic is drawn only with showMaskGraphic.
#pragma once

#include "platform/ui/UIComponent.h"

namespace platform {

class Mask : public UIComponent {
  public:
    static void Register();

    Mask() : UIComponent(UIKind::Mask) {}
    bool showMaskGraphic = true;
};

}  // namespace platform
