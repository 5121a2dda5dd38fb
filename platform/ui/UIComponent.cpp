/*
 * Enabling or disabling raises the shared structure version before the element's own hook runs,
 * except for kind Other, which UITree never records.
 */
#include "platform/ui/UIComponent.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace platform {

void UIComponent::OnEnable() {
    if (kind_ != UIKind::Other) StructureChanged();
    OnElementEnable();
}

void UIComponent::OnDisable() {
    if (kind_ != UIKind::Other) StructureChanged();
    OnElementDisable();
}

UISystem& UIComponent::System() const {
    return Object().GetEngine().System<UISystem>();
}

}  // namespace platform
