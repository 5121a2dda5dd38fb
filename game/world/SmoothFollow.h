// The follow camera of the game scene: behind and above its target, gliding in height and heading so
// a change of target swings the camera over rather than cutting.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class SmoothFollow : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void OnLateFrame() override;
};

// A second follow camera: five units behind its target, height and depth scaled, critically damped.
class CameraFollowFirst : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef target;
    float targetUP = 1;
    float targetDistance = 1;

    void OnFrame() override;
};

// Puts the canvas on its object in front of the main camera, on the "UI" layer, order 1000.
class PanelUICamera : public platform::Behaviour {
  public:
    static void Register();

    void OnFirstFrame() override;
};

// Aims the village scenery's camera at the player's character.
class VillageController : public platform::Behaviour {
  public:
    static void Register();

    platform::ObjectRef player;
    platform::ObjectRef trCamera;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateFrame() override;
};
