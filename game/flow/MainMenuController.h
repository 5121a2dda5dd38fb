// The main menu's start: shows the menu panel, the hint on how to get a free runner, and on a phone
// short of memory a warning and, once per install, a gift of keys.
#pragma once

#include "platform/core/Behaviour.h"

class MainMenuController : public platform::Behaviour {
  public:
    static void Register();

    void OnFirstFrame() override;

  private:
    // Again in a language picked on the menu.
    void ShowNotes();
};
