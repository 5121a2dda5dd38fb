#include "game/track/TrackBonusController.h"

#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "platform/core/TypeRegistry.h"

void TrackBonusController::OnCreate() {
    if (!_track) _track = Object().GetBehaviour<Track>();
}

void TrackBonusController::OnPhysicsStep() {
    Track* track = _track.Get();
    if (!track) return;
    // Hidden coins turn too, so a coin shown again does not pop back at an old angle.
    for (auto& coin : track->BonusesOnTerrain())
        if (OnBonusGlobal* c = coin.Get()) c->Rotate(rotationStep);
}

void TrackBonusController::Register() {
    platform::TypeRegistry::Register<TrackBonusController>("TrackBonusController")
        .Field("rotationStep", &TrackBonusController::rotationStep);
}
