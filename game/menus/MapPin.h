// Keeps a UI element over a point of the 3D world, so the story map's level buttons ride on the map
// as it is dragged. The element's parent should fill the screen.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class MapPin : public platform::Behaviour {
  public:
    platform::ObjectRef anchor;

    void OnFirstFrame() override { Follow(); }
    void OnLateFrame() override { Follow(); }

    static void Register();

  private:
    void Follow();
};
