// A level to choose, on the level-select panel or the story map: which road the run is built from.
// Its object carries the button that chooses it.
#pragma once

#include "game/state/RunTypes.h"
#include "platform/core/Behaviour.h"

class PanelLevelSelect;

class MapLevelItem : public platform::Behaviour {
  public:
    RunnerLevelType curRunnerLevelType = RunnerLevelType::none;

    // The panel whose handler a click of this item's button starts.
    void ListenOn(PanelLevelSelect& panel);

    static void Register();

  private:
    void Clicked();
    platform::Ref<PanelLevelSelect> panel_;
};
