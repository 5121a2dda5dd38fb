// What coins and obstacles share: the section they belong to, hiding until that section comes round
// again, and the part of them that spins.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Track;

class OnBonusGlobal : public platform::Behaviour {
  public:
    static void Register();

    platform::Ref<Track> _parentTrack;
    platform::ObjectRef _rotatableObject;

    void OnCreate() override;

    void Init(Track* parentTrack);
    void AddToHidden();
    void Rotate(float rotationStep);
};
