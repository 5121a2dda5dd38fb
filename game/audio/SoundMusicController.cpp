#include "game/audio/SoundMusicController.h"

#include "game/flow/StaticParams.h"
#include "platform/store/StoredValues.h"

void SoundMusicController::SwotchON_OFFSound() {
    using platform::StoredValues;
    StoredValues::SetInt("isSound", StoredValues::GetInt("isSound") == 0 ? 1 : 0);
    StaticParams::isSound = StoredValues::GetInt("isSound") == 0;
}
