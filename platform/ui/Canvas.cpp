/*
 * Enabling a canvas adds it to the system's tree; disabling removes it.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UISystem.h"

namespace platform {

void Canvas::OnElementEnable() {
    System().Tree().AddCanvas(this);
}

void Canvas::OnElementDisable() {
    System().Tree().RemoveCanvas(this);
}

}  // namespace platform
