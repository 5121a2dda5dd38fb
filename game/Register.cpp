#include "game/Register.h"

#include "game/ads/Anal.h"
#include "game/ads/ManagerAds.h"
#include "game/ads/UIButtonSendAnal.h"
#include "game/audio/AudioController.h"
#include "game/audio/AudioHandler.h"
#include "game/audio/SoundEffectsController.h"
#include "game/audio/SoundMusicController.h"
#include "game/audio/UiSounds.h"
#include "game/bot/RunnerBot.h"
#include "game/debug/CustomConsole.h"
#include "game/debug/SandboxDemo.h"
#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/flow/Controller.h"
#include "game/flow/FadeToScene.h"
#include "game/flow/Loader.h"
#include "game/flow/MainMenuController.h"
#include "game/flow/Preloader.h"
#include "game/flow/QuitDialog.h"
#include "game/lang/LabelText.h"
#include "game/lang/Language.h"
#include "game/menus/MapLevelItem.h"
#include "game/menus/MapPin.h"
#include "game/menus/PanelLevelSelect.h"
#include "game/menus/PanelMainMenu.h"
#include "game/menus/PanelUIBase.h"
#include "game/menus/SmoothScroll.h"
#include "game/menus/Varnel/PanelUIBase.h"
#include "game/pickups/OnBonusBomb.h"
#include "game/pickups/OnBonusCoin.h"
#include "game/pickups/OnBonusCoinsX2.h"
#include "game/pickups/OnBonusCrystal.h"
#include "game/pickups/OnBonusMagnet.h"
#include "game/pickups/OnBonusScoreX2.h"
#include "game/pickups/OnBonusShield.h"
#include "game/pickups/OnBonusTurbo.h"
#include "game/runner/AnimState.h"
#include "game/runner/OnPlayerAlive.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/settings/GameSettings.h"
#include "game/settings/PanelSettings.h"
#include "game/shops/ColorWorker.h"
#include "game/shops/OnBonusForShop.h"
#include "game/shops/Promo.h"
#include "game/shops/PromoPlayer.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/RunTypes.h"
#include "game/state/StaticParams.h"
#include "game/tasks/EZ_Time.h"
#include "game/tasks/TaskController.h"
#include "game/tasks/Task_CountPlay.h"
#include "game/tasks/Task_Crystals.h"
#include "game/tasks/Task_DailyPlay.h"
#include "game/tasks/Task_TimePlay.h"
#include "game/track/BonusPosition.h"
#include "game/track/MoveHints.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "game/track/TrackBonusController.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/ui/PauseController.h"
#include "game/ui/PowerUpHud.h"
#include "game/ui/StoreNotice.h"
#include "game/ui/UISwipeButton.h"
#include "game/ui/UISwipeButtonsController.h"
#include "game/world/SmoothFollow.h"

// In this order: the start-up hooks some of them add run in it.
void RegisterGame() {
    RegisterRunTypeNames();
    StaticParams::Register();
    Controller::Register();
    QuitDialog::Register();
    OnBonusForShop::Register();
    SmoothFollow::Register();
    CameraFollowFirst::Register();
    PanelUICamera::Register();
    VillageController::Register();
    PanelUI_GameOverClock::Register();
    Game::Scripts::UI::UISwipeButtonsController::Register();
    SoundMusicController::Register();
    SoundEffectsController::Register();
    Language::Register();
    LabelText::Register();
    Track::Register();
    BonusPosition::Register();
    TrackBonusController::Register();
    OnBonusGlobal::Register();
    MoveHints::Register();
    OnBonusCoin::Register();
    OnBonusCrystal::Register();
    OnBonusCoinsX2::Register();
    OnBonusScoreX2::Register();
    OnBonusMagnet::Register();
    OnBonusShield::Register();
    OnBonusTurbo::Register();
    OnBonusBomb::Register();
    OnPlayerCoinsX2::Register();
    OnPlayerScoreX2::Register();
    OnPlayerShield::Register();
    OnPlayerTurbo::Register();
    MagnetController::Register();
    EZ_Time::Register();
    TaskController::Register();
    Task_CountPlay::Register();
    Task_TimePlay::Register();
    Task_DailyPlay::Register();
    Task_Crystals::Register();
    Qesk::AudioController::Register();
    Qesk::AudioHandler::Register();
    UiSounds::Register();
    ManagerAds::Register();
    Game::Scripts::Anal::Register();
    Game::Scripts::UI::UIButtonSendAnal::Register();
    PanelUIBase::Register();
    Varnel::PanelUIBase::Register();
    Varnel::PanelUIGameEnded::Register();
    Varnel::PanelUISave::Register();
    PanelMainMenu::Register();
    PanelLevelSelect::Register();
    MapLevelItem::Register();
    SmoothScroll::Register();
    MapPin::Register();
    Preloader::Register();
    FadeToScene::Register();
    Loader::Register();
    MainMenuController::Register();
    ShopControllerPlayers::Register();
    ShopControllerBonusesLlider::Register();
    ColorWorker::Register();
    PromoPlayer::Register();
    Promo::Register();
    RegisterAnimStateNames();
    PlayerMoveVer3::Register();
    OnPlayerGod::Register();
    OnPlayerAlive::Register();
    Game::Scripts::UI::UISwipeButton::Register();
    Scripts_Orvane::Debuging::CustomConsole::Register();
    SandboxDemo::Register();
    RunnerBot::Register();
    GameSettings::Register();
    PanelSettings::Register();
    PauseController::Register();
    PowerUpHud::Register();
    StoreNotice::Register();
}
