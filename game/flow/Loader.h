// Opens the game scene on its first frame, for a scene that only leads there.
#pragma once

#include "platform/core/Behaviour.h"

class Loader : public platform::Behaviour {
  public:
    static void Register();

    void OnFirstFrame() override;
};
