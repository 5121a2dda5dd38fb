// The bomb lying on the road, or shown in a menu, where it must not go off.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Track;

class OnBonusBomb : public platform::Behaviour {
  public:
    platform::ObjectRef effeectChildren;  // explosion shown at each destroyed obstacle
    platform::Ref<Track> currentTrack;    // learned on the road
    bool inMenu = false;
};
