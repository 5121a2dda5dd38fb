// Makes the toggles that name it exclusive: turning one on turns the others off. Unless switching off
// is allowed, the one that is on stays on when clicked.
#pragma once

#include "platform/ui/UIComponent.h"

namespace platform {

class Toggle;

class ToggleGroup : public UIComponent {
  public:
    static void Register();

    ToggleGroup() : UIComponent(UIKind::Other) {}
    bool allowSwitchOff = false;

    bool AnyOn() const;
    void SetAllOff();
    // Turns off the other toggles of the group, telling their listeners.
    void TurnOthersOff(const Toggle* on);
};

}  // namespace platform
