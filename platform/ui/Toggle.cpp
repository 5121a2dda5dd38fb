#include "platform/ui/Toggle.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    Refresh();
}

void Toggle::SetIsOn(bool on) {
    ToggleGroup* g = group.Get();
    if (!on && isOn && g && !g->allowSwitchOff) {
        // The group needs one on: only another toggle turning on can switch this one off.
        bool another = false;
        for (Toggle* t : System().Toggles())
            another |= t != this && t->isOn && t->group.Get() == g;
        if (!another) return;
    }
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    if (on && g) g->TurnOthersOff(this);
    onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::Refresh() {
    Selectable::Refresh();
    if (Graphic* mark = graphic.Get())
        if (mark->Enabled() != isOn) mark->SetEnabled(isOn);
}

void Toggle::Register() {
    auto type = TypeRegistry::Register<Toggle>("Toggle");
    SelectableFields(type)
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic);
}

}  // namespace platform
