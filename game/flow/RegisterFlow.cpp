#include "game/flow/RegisterFlow.h"

#include "game/audio/SoundEffectsController.h"
#include "game/audio/SoundMusicController.h"
#include "game/flow/Controller.h"
#include "game/flow/QuitDialog.h"
#include "game/shops/OnBonusForShop.h"
#include "game/state/RunTypes.h"
#include "game/state/StaticParams.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/ui/UISwipeButtonsController.h"
#include "game/world/SmoothFollow.h"
#include "platform/core/TypeRegistry.h"

void RegisterFlow() {
    RegisterRunTypeNames();
    StaticParams::Register();
    Controller::Register();
    QuitDialog::Register();
    OnBonusForShop::Register();
    RegisterWorld();
    PanelUI_GameOverClock::Register();
    platform::TypeRegistry::Register<Game::Scripts::UI::UISwipeButtonsController>("UISwipeButtonsController");
    SoundMusicController::Register();
    SoundEffectsController::Register();
}
