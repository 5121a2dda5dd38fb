// Sends an analytics event when the button on the same object is pressed; the event name is a
// scene setting, so a scene attaches events to buttons without code.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

namespace Game::Scripts::UI {

class UIButtonSendAnal : public platform::Behaviour {
  public:
    static void Register();

    platform::Ref<platform::Button> _button;
    std::string _eventName;

    void OnCreate() override;
    void SendAnal();
};

}  // namespace Game::Scripts::UI
