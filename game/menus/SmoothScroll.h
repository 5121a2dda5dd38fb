// The story map under the finger: dragged, it follows; let go, it glides on and slows; when an edge
// of the map comes inside the screen it is pulled back to its pull-back marker. Sits on the map, whose
// collider takes the presses.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Plane.h"

class SmoothScroll : public platform::Behaviour {
  public:
    float fResistanceFactor = 0.98f;
    float fStopThreashold = 0.01f;

    platform::Plane planeHit;
    glm::vec3 v3StartPos{0}, v3LastPos{0};
    glm::vec3 v3Delta{0};
    float fStartTime = 0;
    bool bTranslating = false;

    platform::ObjectRef posCamBorder_DOWN_LEFT, posCamBorder_UP_RIGHT;
    platform::ObjectRef border_Down_Left, border_Up_Right;
    platform::ObjectRef LerpBack_UP_Right, LerpBack_Down_Left;
    bool doLerp = false;
    glm::vec2 lerpTarget{0};

    void OnFirstFrame() override;
    void OnFrame() override;

    glm::vec3 GetHitPoint() const;
    void CheckBorders();

    static void Register();

  private:
    bool PressIsOnMap() const;
    void Glide();
    void PullBack();
    bool pressed_ = false;
};
