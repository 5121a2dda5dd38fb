#include "game/pickups/OnBonusBomb.h"

#include "game/audio/SoundEffectsController.h"
#include "game/pickups/CollectEffect.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void OnBonusBomb::OnCreate() {
    // Static triggers never see static obstacles and ground; a body that nothing moves does.
    if (!Object().GetBehaviour<platform::Rigidbody>()) {
        auto* body = Object().AddBehaviour<platform::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
    }
}

platform::SceneObject* OnBonusBomb::Blast() const {
    return Object().FindChild("Blast");
}

void OnBonusBomb::OnTriggerEntry(platform::Collider& other) {
    if (inMenu) return;
    platform::SceneObject& o = other.Object();
    if (o.CompareTag("Terrain")) {
        if (platform::SceneObject* parent = o.Parent()) currentTrack = parent->GetBehaviourInParent<Track>();
    } else if (o.CompareTag("Obstacle")) {
        Explode(o);
    } else if (pickups::IsRunner(other)) {
        platform::SceneObject* blast = Blast();
        // The blast touches the runner too: the bomb goes off once.
        if (blast && blast->ActiveSelf()) return;
        SoundEffectsController::Play_ByType(AuType::bomb);
        if (blast) blast->SetActive(true);
        platform::Objects::Destroy(&Object(), kBlastSeconds);
        OnGoOff.Raise();
    }
}

void OnBonusBomb::Explode(platform::SceneObject& obstacle) {
    if (platform::SceneObject* source = effeectChildren.Get())
        platform::Objects::Destroy(
            platform::Objects::Instantiate(*source, obstacle.Position(), glm::quat(1, 0, 0, 0)), 2);
    // Hidden on the obstacle's own section, so it is back when that one is reused, even when the blast
    // reaches over into the next section or the bomb never touched the ground.
    if (auto* bonus = obstacle.GetBehaviour<OnBonusGlobal>())
        bonus->AddToHidden();
    else if (Track* track = currentTrack.Get())
        track->AddToHidden(&obstacle);
}

void OnBonusBomb::Register() {
    platform::TypeRegistry::Register<OnBonusBomb>("OnBonusBomb")
        .Field("effeectChildren", &OnBonusBomb::effeectChildren)
        .Field("inMenu", &OnBonusBomb::inMenu)
        .Statics(&OnBonusBomb::OnGoOff);
}
