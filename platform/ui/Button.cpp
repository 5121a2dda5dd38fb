#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
    if (IsInteractable()) onClick.Raise();
}

}  // namespace platform
