// Game over and its ways out: continue after a rewarded video, play again, or back to the shop.
#include "game/flow/Controller.h"

#include "game/ads/Anal.h"
#include "game/ads/ManagerAds.h"
#include "game/audio/SoundEffectsController.h"
#include "game/audio/UiSounds.h"
#include "game/lang/Language.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/tasks/TaskController.h"
#include "game/track/Track.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/ui/PauseController.h"
#include "game/world/SmoothFollow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using platform::StoredValues;

void Controller::PlaceGameOverCard() {
    platform::UIRect* card = gameOverCard_.Get();
    if (!card || !goPanelGameover || !goPanelGameover->ActiveSelf()) return;
    PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get();
    const bool offer = clock && clock->PanelObj && clock->PanelObj->ActiveSelf();
    card->anchoredPosition.x = offer ? gameOverCardX_ : 0;
}

void Controller::RestartPressed() {
    if (TakeGameOverExit()) StartRoutine(IeRestartButton());
}

void Controller::MenuPressed() {
    if (TakeGameOverExit()) GoToMainMenu();
}

// "Play again" plays again: past the interstitial (if one was ready, once it is closed), through the
// shop's hand-over, straight into a new run with the same runner.
platform::Routine Controller::IeRestartButton() {
    if (ManagerAds* ads = ManagerAds::Instance.Get()) co_await ads->IeShowInterstital();
    co_await platform::WaitUntil([] { return !platform::AdOverlayBlocksInput(); });
    GoToMainMenu();
    StartGame();
}

// The tasks panel would cover a run that goes on dying behind it: the run waits under the pause menu.
void Controller::TasksInRunPressed() {
    if (PauseController* pause = PauseController::instance.Get()) pause->Pause();
}

bool Controller::AtGameOver() const {
    return currentGameMenu == GameMenu::game && StaticParams::isGameOver && !gameOverExitTaken_;
}

// The game-over screen's buttons, the clock's events 0.2 s after a press, the countdown and a late
// reward can all arrive in any order: the first one leaves, the rest find the game over gone.
bool Controller::TakeGameOverExit() {
    if (!AtGameOver()) return false;
    gameOverExitTaken_ = true;
    return true;
}

void Controller::OnDisable() {
    ManagerAds::OnUserEarnedReward.Disconnect(this, &Controller::RewardBasedVideo_OnAdRewarded);
    PanelUI_GameOverClock::OnIeButtonSkipVideo.Disconnect(this,
                                                          &Controller::PanelUI_GameOverClock_OnButtonRestart);
    PanelUI_GameOverClock::OnButtonWatchVideo.Disconnect(
        this, &Controller::PanelUI_GameOverClock_OnButtonWatchVideo);
    for (auto& section : list_ActiveSections)
        if (section) section->Object().SetPosition(glm::vec3(0, 0, -3000));
    if (!list_ActiveSections.empty() && startPlatform)
        startPlatform->Object().SetPosition(glm::vec3(0, 0, -3000));
}

void Controller::OnEnable() {
    ManagerAds::OnUserEarnedReward.Connect(this, &Controller::RewardBasedVideo_OnAdRewarded);
    PanelUI_GameOverClock::OnIeButtonSkipVideo.Connect(this,
                                                       &Controller::PanelUI_GameOverClock_OnButtonRestart);
    PanelUI_GameOverClock::OnButtonWatchVideo.Connect(this,
                                                      &Controller::PanelUI_GameOverClock_OnButtonWatchVideo);
}

void Controller::GameOver() {
    IeGameOver();
}

void Controller::IeGameOver() {
    gameOverExitTaken_ = false;
    const int32_t score = static_cast<int32_t>(StaticParams::score);
    Game::Scripts::Anal::Log("GameOver", {{"score", score}});
    SoundEffectsController::Play_By_Name(UiSounds::kGameOver);
    Show(goPanelGameover, true);
    Show(goPanelInGame, false);
    if (StaticParams::score > static_cast<float>(StoredValues::GetInt("BestScore")))
        StoredValues::SetInt("BestScore", score);
    if (textScoreGameOver)
        textScoreGameOver->text = Language::Translate(TextMessage::scoreLabel) + " " + std::to_string(score) +
                                  "\n" + Language::Translate(TextMessage::bestLabel) + " " +
                                  std::to_string(StoredValues::GetInt("BestScore"));
    if (ManagerAds* ads = ManagerAds::Instance.Get()) ads->LoadRewardedInterstitialAd();
    OnGameOver.Raise();
    if (TaskController* tasks = TaskController::instance.Get()) tasks->OnGameoverCheckCompletedTasks();
    // The clock panel is the game-over screen's offer to continue; nothing else would show it.
    if (PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get()) clock->ShowHide(true);
}

void Controller::PanelUI_GameOverClock_OnButtonWatchVideo() {
    if (!AtGameOver()) return;
    if (textScoreGameOver) textScoreGameOver->text = Language::Translate(TextMessage::waitingForVideo);
    if (PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get()) clock->ShowHide(false);
    Show(goPanelGameover, true);
    if (ManagerAds* ads = ManagerAds::Instance.Get()) ads->ShowRewardedInterstitialAd();
    Game::Scripts::Anal::Log("GameOverWatchVideo");
}

void Controller::RewardBasedVideo_OnAdRewarded() {
    // A reward that comes once the player has left for the shop continues nothing.
    if (TakeGameOverExit()) StartRoutine(VideoClosed());
}

platform::Routine Controller::VideoClosed() {
    Show(goPanelGameover, false);
    // The reward comes while the video is still up: the run waits for the player to close it.
    co_await platform::WaitUntil([] { return !platform::AdOverlayBlocksInput(); });
    co_await platform::WaitSeconds(1);
    Restart();
    Game::Scripts::Anal::Log("RestartAfterVideo", {{"score", static_cast<int32_t>(StaticParams::score)}});
}

void Controller::Restart() {
    Show(goPanelGameover, false);
    Show(goPanelInGame, true);
    if (PlayerMoveVer3* runner = StaticParams::player.Get()) runner->StartRoutine(runner->Alive());
    StartRoadRoutines();
    OnRestart.Raise();
}

void Controller::PanelUI_GameOverClock_OnButtonRestart() {
    if (!TakeGameOverExit()) return;
    StartRoutine(IePanelUI_GameOverClock_OnButtonRestart());
    Game::Scripts::Anal::Log("GameOverSkipVideo");
}

platform::Routine Controller::IePanelUI_GameOverClock_OnButtonRestart() {
    if (StaticParams::score > static_cast<float>(StoredValues::GetInt("BestScore")))
        StoredValues::SetInt("BestScore", static_cast<int32_t>(StaticParams::score));
    if (PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get()) clock->ShowHide(false);
    if (ManagerAds* ads = ManagerAds::Instance.Get()) co_await ads->IeShowInterstital();
    GoToMainMenu();
    if (btnButtonShowTasks_InGame) btnButtonShowTasks_InGame->interactable = true;
}

void Controller::GoToMainMenu() {
    // Once only: the shop's hand-over switches the runners' bodies each time it runs, and a second
    // one would leave them falling in the shop and bodiless on the road.
    if (currentGameMenu != GameMenu::game) return;
    Show(goPanelGameover, false);
    if (PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get()) clock->ShowHide(false);
    if (PlayerMoveVer3* runner = StaticParams::player.Get()) {
        runner->Object().SetPosition(glm::vec3(0));
        runner->wantedPosition = glm::vec3(0);  // the middle lane for the next run
        if (runner->animator) runner->animator->Play("standUpFromBack");
    }
    if (cameraScript) cameraScript->target = shopPlayersLookAt;
    if (_shopControllerPlayers) _shopControllerPlayers->StartShopPlayers();
    currentGameMenu = GameMenu::shopPlayer;
    Show(goButtonChangeShop, true);
    Show(goPanelInGame, false);
}

void Controller::EndRunToShop() {
    if (currentGameMenu != GameMenu::game || StaticParams::isGameOver) return;
    StaticParams::isGameOver = true;
    gameOverExitTaken_ = true;
    if (StaticParams::score > static_cast<float>(StoredValues::GetInt("BestScore")))
        StoredValues::SetInt("BestScore", static_cast<int32_t>(StaticParams::score));
    OnGameOver.Raise();
    GoToMainMenu();
    if (PlayerMoveVer3* runner = StaticParams::player.Get()) ClearRunEffects(*runner);
    if (TaskController* tasks = TaskController::instance.Get()) tasks->OnGameoverCheckCompletedTasks();
}
