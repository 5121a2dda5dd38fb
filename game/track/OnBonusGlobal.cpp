#include "game/track/OnBonusGlobal.h"

#include "game/track/Track.h"
#include "platform/core/TypeRegistry.h"

void OnBonusGlobal::OnCreate() {
    if (_rotatableObject) return;
    for (platform::SceneObject* child : Object().Children())
        if (child->Name() == "RotatableObj") {
            _rotatableObject = child;
            return;
        }
}

void OnBonusGlobal::Init(Track* parentTrack) {
    _parentTrack = parentTrack;
}

void OnBonusGlobal::AddToHidden() {
    // Without a section there is nothing to bring it back, but it still leaves the road.
    if (Track* track = _parentTrack.Get())
        track->AddToHidden(&Object());
    else
        Object().SetActive(false);
}

void OnBonusGlobal::Rotate(float rotationStep) {
    if (platform::SceneObject* o = _rotatableObject.Get()) o->Rotate(glm::vec3(0, 1, 0), rotationStep);
}

void OnBonusGlobal::Register() {
    platform::TypeRegistry::Register<OnBonusGlobal>("OnBonusGlobal")
        .Field("_rotatableObject", &OnBonusGlobal::_rotatableObject);
}
