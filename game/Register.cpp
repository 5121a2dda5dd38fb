#include "game/Register.h"

#include "game/ads/RegisterAds.h"

#include "game/audio/AudioController.h"
#include "game/audio/AudioHandler.h"
#include "game/audio/AudioStartup.h"
#include "game/audio/UiSounds.h"
#include "game/bot/RunnerBot.h"
#include "game/debug/RegisterDebug.h"
#include "game/effects/RegisterEffects.h"
#include "game/flow/RegisterFlow.h"
#include "game/lang/Language.h"
#include "game/menus/RegisterMenus.h"
#include "game/pickups/RegisterPickups.h"
#include "game/runner/RegisterRunner.h"
#include "game/settings/GameSettings.h"
#include "game/settings/PanelSettings.h"
#include "game/shops/RegisterShops.h"
#include "game/tasks/EZ_Time.h"
#include "game/tasks/RegisterTasks.h"
#include "game/track/RegisterTrack.h"
#include "game/ui/PauseController.h"
#include "game/ui/PowerUpHud.h"
#include "game/ui/StoreNotice.h"
#include "platform/core/TypeRegistry.h"

void RegisterGame() {
    RegisterFlow();
    Language::Register();
    RegisterTrack();
    RegisterPickups();
    RegisterEffects();
    EZ_Time::Register();
    RegisterTasks();
    platform::TypeRegistry::Register<Qesk::AudioController>("Qesk.AudioController");
    platform::TypeRegistry::Register<Qesk::AudioHandler>("Qesk.AudioHandler")
        .Field("curStreamGroup", &Qesk::AudioHandler::curStreamGroup);
    Qesk::RegisterAudioPreload();
    UiSounds::Register();
    RegisterAds();
    RegisterMenus();
    RegisterShops();
    RegisterRunner();
    RegisterDebug();
    RunnerBot::Register();
    GameSettings::Register();
    PanelSettings::Register();
    PauseController::Register();
    PowerUpHud::Register();
    StoreNotice::Register();
}
