/*
 * Raises the shared clicked before the button's own onClick, if interactable.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
    if (!IsInteractable()) return;
    clicked.Raise(*this);
    onClick.Raise();
}

}  // namespace platform
