#include "platform/ui/ToggleGroup.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"

namespace platform {

bool ToggleGroup::AnyOn() const {
    for (Toggle* t : System().Toggles())
        if (t->group.Get() == this && t->isOn) return true;
    return false;
}

void ToggleGroup::SetAllOff() {
    // Raised while listeners run, so one that calls SetIsOn(false) is not refused; the old value
    // then returns, whatever a listener set.
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    TurnOthersOff(nullptr);
    allowSwitchOff = allow;
}

void ToggleGroup::TurnOthersOff(const Toggle* on) {
    // Listeners may change the toggles: take them first, then check each is still there.
    std::vector<Ref<Toggle>> members;
    for (Toggle* t : System().Toggles())
        if (t != on && t->group.Get() == this && t->isOn) members.emplace_back(t);
    for (auto& ref : members) {
        Toggle* t = ref.Get();
        if (!t || !t->isOn) continue;
        t->SetIsOnWithoutNotify(false);
        t->onValueChanged.Raise(false);
    }
}

void ToggleGroup::Register() {
    TypeRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace platform
