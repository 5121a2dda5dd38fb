#include "game/pickups/OnBonusMagnet.h"

#include "game/audio/SoundEffectsController.h"
#include "game/effects/MagnetController.h"
#include "game/effects/PowerUps.h"
#include "game/pickups/CollectEffect.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/StoredValues.h"

void OnBonusMagnet::OnTriggerEntry(platform::Collider& other) {
    if (!pickups::IsRunner(other)) return;
    SoundEffectsController::Play_ByType(AuType::magnet);
    if (MagnetController::playerHaveMagnet) {
        MagnetController::isMagnetActive = true;
        MagnetController::magmetTimer +=
            float(platform::StoredValues::GetInt(kPowerUps[kMagnet].durationKey));
    } else if (platform::SceneObject* runner = pickups::Runner()) {
        if (platform::SceneObject* source = platform::Resources::Get().LoadTemplate("MagnetOnPlayer")) {
            platform::SceneObject* magnet =
                platform::Objects::Instantiate(*source, runner->Position(), glm::quat(1, 0, 0, 0), runner);
            // The run start finds it by this name.
            magnet->SetName("MagnetOnPlayer");
        }
        MagnetController::isMagnetActive = true;
    }
    platform::Objects::Destroy(&Object());
}

void OnBonusMagnet::Register() {
    platform::TypeRegistry::Register<OnBonusMagnet>("OnBonusMagnet");
}
