// The level-select panel: its level items start a run on their road, its back button returns to the
// main menu.
#pragma once

#include "game/menus/PanelUIBase.h"

class MapLevelItem;

class PanelLevelSelect : public PanelUIBase {
  public:
    static inline platform::Ref<PanelLevelSelect> instance;

    void AwakeOther() override;
    platform::Routine ButtonBack();
    platform::Routine ButtonMapLevelItem(platform::Ref<MapLevelItem> mit);

    static void Register();

  private:
    void ClickBack() { StartRoutine(ButtonBack()); }
};
