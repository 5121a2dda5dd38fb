#include "game/ads/UIButtonSendAnal.h"

#include "game/ads/Anal.h"
#include "platform/core/TypeRegistry.h"

namespace Game::Scripts::UI {

void UIButtonSendAnal::OnCreate() {
    if (!_button) _button = Object().GetBehaviour<platform::Button>();  // the usual place for it
    // With no button assigned or found, nothing is connected.
    if (_button) _button->onClick.Connect(this, &UIButtonSendAnal::SendAnal);
}

void UIButtonSendAnal::SendAnal() {
    Anal::Log(_eventName);
}

void UIButtonSendAnal::Register() {
    platform::TypeRegistry::Register<UIButtonSendAnal>("UIButtonSendAnal")
        .Field("_button", &UIButtonSendAnal::_button)
        .Field("_eventName", &UIButtonSendAnal::_eventName);
}

}  // namespace Game::Scripts::UI
