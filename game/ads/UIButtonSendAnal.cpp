/*
 * Connects a button's click to Anal::Log, passing the event name held by the behaviour.
 */
#include "game/ads/UIButtonSendAnal.h"

#include "game/ads/Anal.h"

namespace Game::Scripts::UI {

void UIButtonSendAnal::OnCreate() {
    if (!_button) _button = Object().GetBehaviour<platform::Button>();  // the usual place for it
    // With no button assigned or found, nothing is connected.
    if (_button) _button->onClick.Connect(this, &UIButtonSendAnal::SendAnal);
}

void UIButtonSendAnal::SendAnal() {
    Anal::Log(_eventName);
}

}  // namespace Game::Scripts::UI
