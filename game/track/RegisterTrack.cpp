#include "game/track/RegisterTrack.h"

#include "game/track/BonusPosition.h"
#include "game/track/MoveHints.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "game/track/TrackBonusController.h"
#include "platform/core/TypeRegistry.h"

void RegisterTrack() {
    using platform::TypeRegistry;
    TypeRegistry::Register<Track>("Track");
    TypeRegistry::Register<BonusPosition>("BonusPosition");
    TypeRegistry::Register<TrackBonusController>("TrackBonusController")
        .Field("rotationStep", &TrackBonusController::rotationStep);
    TypeRegistry::Register<OnBonusGlobal>("OnBonusGlobal")
        .Field("_rotatableObject", &OnBonusGlobal::_rotatableObject);
    MoveHints::Register();
}
