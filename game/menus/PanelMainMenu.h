// The main menu's panel: free run opens the level-select panel in its place, story mode fades to the
// story map.
#pragma once

#include "game/menus/PanelUIBase.h"

class PanelMainMenu : public PanelUIBase {
  public:
    static inline platform::Ref<PanelMainMenu> instance;

    void AwakeOther() override;
    platform::Routine OnButtonStoryMode();
    platform::Routine OnButtonFreeRun();

    static void Register();

  private:
    void ClickStoryMode() { StartRoutine(OnButtonStoryMode()); }
    void ClickFreeRun() { StartRoutine(OnButtonFreeRun()); }
};
