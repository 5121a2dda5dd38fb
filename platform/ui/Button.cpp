#include "platform/ui/Button.h"

#include "platform/core/TypeRegistry.h"

namespace platform {

void Button::Click() {
    if (!IsInteractable()) return;
    clicked.Raise(*this);
    onClick.Raise();
}

void Button::Register() {
    auto type = TypeRegistry::Register<Button>("Button").Statics(&Button::clicked);
    SelectableFields(type);
}

}  // namespace platform
