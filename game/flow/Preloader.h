// The start-up scene's one job: make the village scenery and the advertising manager the first time
// it opens, keep them for the whole process, and take itself away.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Preloader : public platform::Behaviour {
  public:
    static inline platform::ObjectRef village;

    void OnCreate() override;

    static void Register();
};
