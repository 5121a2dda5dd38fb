// The game controller of "Game_Runner": finds the scene's panels and buttons, loads the road, the
// characters and the power-up templates behind the progress bar, switches the shops and runs the run.
// Sits on the scene camera's object with StaticParams, SmoothFollow and the bonus-upgrade shop.
// One class in three files: ControllerLoading.cpp (start-up and loading), ControllerRun.cpp (the run)
// and ControllerGameOver.cpp (game over, continue and the ways back to the shop).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "game/state/RunTypes.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Signal.h"
#include "platform/ui/UISignal.h"

namespace platform {
class Button;
class Text;
class UIRect;
class WorldBendController;
}  // namespace platform
namespace Game::Scripts::UI {
class UISwipeButtonsController;
}
class PlayerMoveVer3;
class ShopControllerPlayers;
class StaticParams;
class SmoothFollow;
class Track;

class Controller : public platform::Behaviour {
  public:
    // Run state that outlives the scene.
    static inline platform::Ref<Controller> instance;
    static inline RunnerLevelType targetRunnerLevelType = RunnerLevelType::City;
    static inline RunnerLevelType curRunnerLevelType = RunnerLevelType::none;
    static inline std::vector<platform::Ref<Track>> list_ActiveSections;
    static inline platform::Ref<Track> startPlatform;
    static inline platform::Signal<> OnGameOver;  // delGameOver
    static inline platform::Signal<> OnRestart;   // dRestart
    // A long run moves the world back toward the origin now and then; this tells by how far (z).
    static inline platform::Signal<float> OnWorldShifted;
    // How far the runner gets from the origin before the world moves back by that much: floats stay
    // fine there (a step of under a thousandth), and every shifted position stays exact.
    static constexpr float kWorldShift = 4096;

    int32_t sectionsToLoad = 3;
    std::vector<platform::ObjectRef> _srcPlayers;
    platform::Ref<Game::Scripts::UI::UISwipeButtonsController> _uISwipeButtonsController;
    platform::Ref<ShopControllerPlayers> _shopControllerPlayers;
    GameMenu currentGameMenu = GameMenu::shopPlayer;
    platform::ObjectRef goButtonChangeShop;
    std::vector<platform::ObjectRef> list_BonusesOnScene;
    float lastZpos = 0;
    platform::Ref<platform::WorldBendController> curvedController;
    float lerpToY = 6;
    platform::Ref<StaticParams> staticParams;
    platform::Ref<SmoothFollow> cameraScript;
    platform::ObjectRef goPanelGameover, goPanelInGame, goPanelShopPlayers, goPanelShopBonuses,
        goPanelLoading, goPanelColorChanger;
    platform::Ref<platform::Button> btnRestart, btnRating, btnMenu, btnPlay, btnButtonShopBonusesBack,
        btnButtonPaint, btnButtonShowTasks_InGame, ButtonStorymodeBack;
    platform::ObjectRef shopPlayersLookAt, shopBonusesElements;
    platform::Ref<platform::Text> textScore_InGame, textCoins_InGame, textScoreGameOver, textLoading;
    platform::Ref<platform::UIRect> RectTransformImage_ProgressBarProcess;
    int32_t loadPercent = 0;
    bool isUseRandomVacoom = false;
    std::mt19937 random;  // seeded from the engine's randomness, so a seeded run repeats
    std::vector<int32_t> randomMas;
    // Every value SetLoadingProgress shows, several a frame at times (tests, the loading bar's look).
    platform::UISignal<int32_t> progressShown;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    void Buttons();
    platform::Routine Loader();
    platform::Routine LoadSections();
    void SetLoadingProgress();

    void StartGame();
    void ScoreWorker();
    platform::Routine TrackWorker();
    platform::Routine CurvedChanger();
    // The runner's fatal collision hands over here.
    void GameOver();
    void IeGameOver();
    void PanelUI_GameOverClock_OnButtonWatchVideo();
    void PanelUI_GameOverClock_OnButtonRestart();
    void RewardBasedVideo_OnAdRewarded();
    platform::Routine VideoClosed();
    void Restart();
    platform::Routine IePanelUI_GameOverClock_OnButtonRestart();
    void NullParams();
    void ButtonChangeShopState();
    void GoToMainMenu();
    // A run left from the pause menu: counted and cleared as a game over is, then the shop.
    void EndRunToShop();
    // The game-over screen is up and none of its ways out (or a continue) has been taken yet.
    bool AtGameOver() const;

    static void Register();

  private:
    // Shows or hides a panel the scene may lack.
    static void Show(const platform::ObjectRef& o, bool shown);
    // Takes the one way out of this game over; false when one was taken already.
    bool TakeGameOverExit();
    void MenuPressed();
    void TasksInRunPressed();
    void ClearRunEffects(PlayerMoveVer3& runner);
    bool gameOverExitTaken_ = false;
    // The game-over card stands beside the offer to continue, and in the middle once it is gone.
    void PlaceGameOverCard();
    platform::Ref<platform::UIRect> gameOverCard_;
    float gameOverCardX_ = 0;
    void StartRoadRoutines();
    void ShiftWorldBack(float dz);
    platform::RoutineHandle trackWorker_, curvedChanger_;
    void BackToMenu();
    void ShowRating();
    void RestartPressed();
    platform::Routine IeRestartButton();
    void PlayPressed();
    void PaintPressed();
};
