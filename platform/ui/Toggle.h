// An on/off switch: a click flips it (within its group's rules) and raises onValueChanged with the new
// state; its graphic (a check mark) is shown while it is on.
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UISignal.h"

namespace platform {

class Toggle : public Selectable {
  public:
    static void Register();

    bool isOn = true;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;
    UISignal<bool> onValueChanged;

    // Tells the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEvent&) override;
    void Refresh() override;
};

}  // namespace platform
