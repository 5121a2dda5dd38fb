#include "game/flow/Controller.h"

#include <algorithm>
#include <cmath>

#include "game/ads/Anal.h"
#include "game/ads/ManagerAds.h"
#include "game/audio/SoundEffectsController.h"
#include "game/audio/SoundMusicController.h"
#include "game/audio/UiSounds.h"
#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/flow/Helpers.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/QuitDialog.h"
#include "game/flow/StaticParams.h"
#include "game/lang/Language.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/settings/GameSettings.h"
#include "game/shops/OnBonusForShop.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/tasks/TaskController.h"
#include "game/track/Track.h"
#include "game/ui/PanelUI_GameOverClock.h"
#include "game/ui/PauseController.h"
#include "game/ui/UISwipeButtonsController.h"
#include "game/world/SmoothFollow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using platform::Button;
using platform::ObjectRef;
using platform::SceneObject;
using platform::StoredValues;
using platform::WaitEndOfFrame;

namespace {

// What counts as the run's when the world moves back: the road ahead and behind, and all on it.
constexpr float kNearRun = 600;

// Visits an object before its children, depth first, so the callback sees the tree in hierarchy
// order. StartGame depends on that order when it lets the last match win.
template <class F>
void ForEachInTree(SceneObject& o, F&& f) {
    f(o);
    for (SceneObject* c : o.Children())
        ForEachInTree(*c, f);
}

// An empty reference is skipped, so a panel that was not found needs no check at the call.
void Show(const ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

// The cast from Behaviour to Controller is unchecked, so owner must be a Controller.
void OnClick(Button* button, platform::Behaviour* owner, void (Controller::*method)()) {
    if (button) button->onClick.Connect(static_cast<Controller*>(owner), method);
}

}  // namespace

void Controller::OnCreate() {
    instance = this;
    // TrackWorker draws its shuffle keys from this generator, which is seeded here from the
    // platform's own random numbers.
    random.seed(static_cast<uint32_t>(platform::Random::Range(0, 1 << 30)));
    if (platform::Device::SystemMemoryMB() < 512)
        if (auto* light = Helpers::Find<platform::Light>("Directional Light"))
            light->shadows = platform::ShadowMode::None;
    if (auto* load = Helpers::Find("LoadPanel")) load->SetActive(true);

    // Buttons and Loader work through these references, so they are filled at creation, ahead of
    // the first frame.
    RectTransformImage_ProgressBarProcess = Helpers::Find<platform::UIRect>("ProgressBarProcess");
    goPanelLoading = Helpers::Find("LoadPanel");
    goButtonChangeShop = Helpers::Find("ButtonChangeShop");
    goPanelGameover = Helpers::Find("PanelGameOver");
    goPanelInGame = Helpers::Find("PanelInGame");
    goPanelShopPlayers = Helpers::Find("PanelShopPlayers");
    goPanelShopBonuses = Helpers::Find("PanelShopBonuses");
    goPanelColorChanger = Helpers::Find("PanelColorChanger");
    textScore_InGame = Helpers::Find<platform::Text>("TextScore_InGame");
    textCoins_InGame = Helpers::Find<platform::Text>("TextCoins_InGame");
    textScoreGameOver = Helpers::Find<platform::Text>("TextScoreGameOver");
    textLoading = Helpers::Find<platform::Text>("TextLoading");
    shopPlayersLookAt = Helpers::Find("ShopPlayersLookAt");
    shopBonusesElements = Helpers::Find("ShopBonusesElements");
    btnPlay = Helpers::Find<Button>("ButtonPlay_players");
    btnButtonShopBonusesBack = Helpers::Find<Button>("ButtonShopBonusesBack");
    btnButtonPaint = Helpers::Find<Button>("ButtonPaint");
    btnButtonShowTasks_InGame = Helpers::Find<Button>("ButtonShowTasks_InGame");
    ButtonStorymodeBack = Helpers::Find<Button>("ButtonStorymodeBack");
    // A reference that is already set, for instance through its registered field, is kept; the
    // search is only the fallback.
    if (!_shopControllerPlayers)
        _shopControllerPlayers = platform::Objects::FindOfType<ShopControllerPlayers>(true);
    if (!_uISwipeButtonsController)
        _uISwipeButtonsController =
            platform::Objects::FindOfType<Game::Scripts::UI::UISwipeButtonsController>(true);
}

void Controller::OnFirstFrame() {
    Show(goPanelInGame, false);
    staticParams = Object().GetBehaviour<StaticParams>();
    cameraScript = Object().GetBehaviour<SmoothFollow>();
    if (cameraScript) cameraScript->target = shopPlayersLookAt;
    Buttons();
    StartRoutine(Loader());
    StartRoutine(StaticParams::AutoFade(1));
    if (auto* story = Helpers::Find<platform::Text>("TextStoryode")) story->text.clear();
    if (ButtonStorymodeBack) ButtonStorymodeBack->Object().SetActive(false);
    if (goPanelGameover)
        for (SceneObject* child : goPanelGameover->Children())
            if (child->Name() == "Card") gameOverCard_ = child->GetBehaviour<platform::UIRect>();
    if (gameOverCard_) gameOverCardX_ = gameOverCard_->anchoredPosition.x;
}

void Controller::PlaceGameOverCard() {
    platform::UIRect* card = gameOverCard_.Get();
    if (!card || !goPanelGameover || !goPanelGameover->ActiveSelf()) return;
    PanelUI_GameOverClock* clock = PanelUI_GameOverClock::instance.Get();
    const bool offer = clock && clock->PanelObj && clock->PanelObj->ActiveSelf();
    card->anchoredPosition.x = offer ? gameOverCardX_ : 0;
}

void Controller::Buttons() {
    if (auto* o = Helpers::Find("ButtonMenu")) btnMenu = o->GetBehaviour<Button>();
    if (auto* o = Helpers::Find("ButtonRating")) btnRating = o->GetBehaviour<Button>();
    if (auto* o = Helpers::Find("ButtonRestart")) btnRestart = o->GetBehaviour<Button>();
    OnClick(Helpers::Find<Button>("ButtonBackToMenu"), this, &Controller::BackToMenu);
    OnClick(btnMenu.Get(), this, &Controller::MenuPressed);
    OnClick(btnRating.Get(), this, &Controller::ShowRating);
    OnClick(btnRestart.Get(), this, &Controller::RestartPressed);
    if (goButtonChangeShop)
        OnClick(goButtonChangeShop->GetBehaviour<Button>(), this, &Controller::ButtonChangeShopState);
    OnClick(btnButtonShopBonusesBack.Get(), this, &Controller::ButtonChangeShopState);
    OnClick(btnPlay.Get(), this, &Controller::PlayPressed);
    if (auto* o = Helpers::Find("ButtonSounds"))
        if (auto* b = o->GetBehaviour<Button>())
            b->onClick.Connect([] { SoundMusicController::SwotchON_OFFSound(); });
    OnClick(btnButtonPaint.Get(), this, &Controller::PaintPressed);
    OnClick(btnButtonShowTasks_InGame.Get(), this, &Controller::TasksInRunPressed);

    // Activated once so that the shop's behaviours are created, then hidden with the rest.
    Show(goPanelShopPlayers, true);
    Show(goPanelGameover, false);
    Show(goPanelShopPlayers, false);
    Show(goPanelShopBonuses, false);
    Show(goButtonChangeShop, false);
    Show(goPanelColorChanger, false);
}

void Controller::BackToMenu() {
    StartRoutine(StaticParams::AutoFade("mainmenu", false));
}

void Controller::ShowRating() {
    ShowBestScoreOnLeaderboard();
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

void Controller::PlayPressed() {
    StartGame();
    Game::Scripts::Anal::Log("TapToPlayButton");
}

void Controller::PaintPressed() {
    if (goPanelColorChanger) goPanelColorChanger->SetActive(!goPanelColorChanger->ActiveSelf());
}

// Split by frame waits so that the bar can be redrawn between stages. The percentage starts at 2,
// grows in LoadSections when a new road is built, and is then set to 80, 95 and finally 100,
// whatever the steps in between added up to.
platform::Routine Controller::Loader() {
    co_await WaitEndOfFrame();
    auto& resources = platform::Resources::Get();
    for (SceneObject* candy : resources.LoadAllTemplates("RoadElements/Candies/"))
        if (staticParams) staticParams->srcCoins.emplace_back(candy);
    loadPercent = 2;
    SetLoadingProgress();
    co_await WaitEndOfFrame();

    // The section list, the start platform and the level type are static and the copies are kept
    // across scenes, so a reload with the same type finds its road ready. Only the start platform
    // is put in place here; StartGame positions the sections.
    if (targetRunnerLevelType == curRunnerLevelType) {
        if (startPlatform) startPlatform->Object().SetPosition(glm::vec3(0));
        co_await WaitEndOfFrame();
    } else {
        if (targetRunnerLevelType == RunnerLevelType::none) platform::Log::Error("НЕПРАВИЛЬНО");
        // For another level type the old objects are destroyed first, while the list and
        // startPlatform can still reach them.
        for (auto& section : list_ActiveSections)
            if (section) platform::Engine::Current().Destroy(&section->Object());
        if (startPlatform) platform::Engine::Current().Destroy(&startPlatform->Object());
        list_ActiveSections.clear();
        startPlatform = nullptr;
        // Has to be set before LoadSections, which builds its folder name from it.
        curRunnerLevelType = targetRunnerLevelType;
        co_await LoadSections();
        co_await WaitEndOfFrame();
    }

    loadPercent = 80;
    SetLoadingProgress();
    // Integer division: four players give 10 / 5 = 2, taking the bar from 80 to 88, and from ten
    // players on the step is 0. The added 1 also keeps an empty list from dividing by zero.
    const int step = 10 / (static_cast<int>(_srcPlayers.size()) + 1);
    for (auto& source : _srcPlayers) {
        if (!source) continue;
        SceneObject* copy = platform::Engine::Current().Instantiate(*source);
        copy->SetName(source->Name());
        if (_shopControllerPlayers) _shopControllerPlayers->list_Players.emplace_back(copy);
        loadPercent += step;
        SetLoadingProgress();
        co_await WaitEndOfFrame();
    }
    // Comes after the loop so that the shop starts with the complete player list.
    if (_shopControllerPlayers) _shopControllerPlayers->InitShop();
    co_await WaitEndOfFrame();

    // Added only when absent, so a controller already on this object keeps its settings apart from
    // those changed below.
    if (!Object().GetBehaviour<platform::WorldBendController>())
        Object().AddBehaviour<platform::WorldBendController>();
    co_await WaitEndOfFrame();
    if (!Object().GetBehaviour<platform::WorldBendCamera>())
        Object().AddBehaviour<platform::WorldBendCamera>();
    // One exists by now in either case, which is why it is used without a check.
    curvedController = Object().GetBehaviour<platform::WorldBendController>();
    curvedController->SetEnabled(true);
    curvedController->SetBendX(-5);
    loadPercent = 95;
    SetLoadingProgress();

    struct PowerUp {
        const char* path;
        int percent;
    };
    // Loaded in this order; each percentage is what the bar shows once its entry is done.
    static constexpr PowerUp kPowerUps[] = {{"RoadElements/Bomb", 96},    {"RoadElements/Magnet", 97},
                                            {"RoadElements/Shield", 97},  {"RoadElements/Turbo", 99},
                                            {"RoadElements/ScoreX2", 99}, {"RoadElements/CoinsX2", 100}};
    auto* bonusShop = Object().GetBehaviour<ShopControllerBonusesLlider>();
    for (const PowerUp& p : kPowerUps) {
        SceneObject* t = resources.LoadTemplate(p.path);
        // A path that yields no template is passed over, but the bar still advances.
        if (t) {
            if (bonusShop) bonusShop->AwakeStorePrices(t->GetBehaviour<OnBonusForShop>());
            if (staticParams) staticParams->list_Bonuses.emplace_back(t);
        }
        loadPercent = p.percent;
        SetLoadingProgress();
        co_await WaitEndOfFrame();
    }

    loadPercent = 100;
    SetLoadingProgress();
    // The shop is revealed only now, with road, players and power-ups loaded.
    Show(goPanelShopPlayers, true);
    Show(goButtonChangeShop, true);
    Show(goPanelLoading, false);
    platform::Log::Info("end");
}

platform::Routine Controller::LoadSections() {
    int count = 0;
    std::string folder = std::string("Sections/") + RunnerLevelTypeName(curRunnerLevelType);
    for (SceneObject* t : platform::Resources::Get().LoadAllTemplates(folder)) {
        // A template without a Track is not a road section and gets no copy.
        if (!t->GetBehaviour<Track>()) continue;
        SceneObject* copy = platform::Engine::Current().Instantiate(*t);
        // A name containing Start makes the copy the start platform. It stays out of the list, so
        // TrackWorker does not recycle it.
        if (t->Name().find("Start") != std::string::npos) {
            copy->SetName("sectionStart");
            Track* track = copy->GetBehaviour<Track>();
            startPlatform = track;
            // lastZpos is the z where the road ends. A section's position is its centre and
            // terrainSizeZ counts as half its length, so centre plus terrainSizeZ is the far edge.
            lastZpos = copy->Position().z + track->terrainSizeZ;
            copy->KeepAcrossScenes();
            continue;
        }
        copy->SetName("section_" + std::to_string(count));
        copy->KeepAcrossScenes();
        list_ActiveSections.emplace_back(copy->GetBehaviour<Track>());
        ++count;
        // sectionsToLoad only scales the bar and does not limit how many templates are loaded.
        // With 12, each section adds 78 / 13 = 6 points.
        loadPercent += 78 / (sectionsToLoad + 1);
        co_await WaitEndOfFrame();
        SetLoadingProgress();
        // The copy stays where it was created for one wait and is then parked behind the origin
        // until a run starts.
        copy->SetPosition(glm::vec3(0, 0, -200));
    }
}

void Controller::SetLoadingProgress() {
    if (auto* bar = RectTransformImage_ProgressBarProcess.Get()) {
        glm::vec3 s = bar->Object().LocalScale();
        bar->Object().SetLocalScale(glm::vec3(loadPercent * 0.01f, s.y, s.z));
    }
    if (textLoading)
        textLoading->text =
            Language::Translate(TextMessage::loading) + " " + std::to_string(loadPercent) + "%";
    progressShown.Raise(loadPercent);
}

void Controller::OnFrame() {
    if (platform::BuildSettings::GetBool(platform::settings::kDebugKeys, false)) {
        if (platform::Input::KeyPressed(platform::Key::Z)) {
            StoredValues::DeleteAll();
            platform::Log::Info("All stored values deleted");
        }
        if (platform::Input::KeyPressed(platform::Key::X)) {
            StoredValues::SetInt("money", 27587);
            platform::Log::Info("БАБЛО");
        }
    }
    if (!StaticParams::isGameOver) {
        // Reduced motion: the road stops swinging up and down, and settles flat if it was.
        if (isUseRandomVacoom && curvedController)
            curvedController->SetBendY(platform::MoveTowards(curvedController->BendY(),
                                                             GameSettings::reducedMotion ? 0 : lerpToY,
                                                             0.4f * platform::Time::DeltaTime()));
        ScoreWorker();
        return;
    }
    PlaceGameOverCard();
    if (platform::Input::KeyPressed(platform::Key::Escape)) {
        if (currentGameMenu == GameMenu::shopBonus)
            ButtonChangeShopState();
        else if (currentGameMenu == GameMenu::shopPlayer) {
            if (QuitDialog* dialog = QuitDialog::instance.Get())
                dialog->EscapePressed();
            else
                platform::Device::Quit();
        }
    }
}

void Controller::ScoreWorker() {
    // Ten points a second times the multiplier: at the turbo's 3, a frame of 0.02 seconds adds
    // 0.6. The total stays a float so that such fractions are not lost, and only the displayed n
    // is cut to a whole number.
    StaticParams::score +=
        platform::Time::DeltaTime() * 10 * static_cast<float>(StaticParams::scoreMultiplyer);
    const int32_t n = static_cast<int32_t>(StaticParams::score);
    if (textScore_InGame) textScore_InGame->text = std::to_string(n);
    if (textCoins_InGame) textCoins_InGame->text = std::to_string(StoredValues::GetInt("money"));
    // The speed multiplier grows by 0.1 when n shows a multiple of 100. As n can stay at 100 for
    // several frames, scoreInMemory makes each such value count once, and since it starts at 0, a
    // score of 0 does not count. Growth stops once the multiplier has reached 3.
    if (n % 100 == 0 && n != StaticParams::scoreInMemory && StaticParams::speedMultiplyer < 3.0f) {
        StaticParams::speedMultiplyer += 0.1f;
        StaticParams::scoreInMemory = n;
    }
}

// Checks the road every 0.3 seconds and moves the sections the runner has left behind to its far
// end. It has no end of its own and runs until it is stopped.
platform::Routine Controller::TrackWorker() {
    for (;;) {
        co_await platform::WaitSeconds(0.3f);
        const size_t n = list_ActiveSections.size();
        // A fresh order on every pass: each index gets a random key and the indices follow the keys.
        std::vector<std::pair<uint32_t, int32_t>> keyed(n);
        for (size_t i = 0; i < n; ++i)
            keyed[i] = {static_cast<uint32_t>(random()), static_cast<int32_t>(i)};
        // Pairs compare by key and then by index, so even equal keys leave each index in the
        // result exactly once.
        std::sort(keyed.begin(), keyed.end());
        randomMas.resize(n);
        for (size_t i = 0; i < n; ++i)
            randomMas[i] = keyed[i].second;
        PlayerMoveVer3* runner = StaticParams::player.Get();
        // The runner is looked up anew on each pass; without one the road stays as it is.
        if (!runner) continue;
        for (int32_t i : randomMas) {
            Track* section = list_ActiveSections[size_t(i)].Get();
            if (!section) continue;
            const float h = section->terrainSizeZ;
            glm::vec3 p = section->Object().Position();
            // The far edge is at p.z + h, and the section stays until the runner is another h
            // beyond it. With its centre at 100 and h = 50, it moves once the runner has passed
            // 200.
            if (runner->Object().Position().z <= p.z + 2 * h) continue;
            // The new centre lies half a length past the road's end, and the end then advances by
            // a full length. With lastZpos at 600 and h = 50, the section goes to 650 and the end
            // becomes 700, so further sections in the same pass join on without a gap.
            section->Object().SetPosition(glm::vec3(p.x, p.y, lastZpos + h));
            lastZpos += 2 * h;
            section->ShowHiddenAgain();
            // i is the index in the list, not the place in the shuffled order, so DropBonus is
            // called for the same sections (0, 3, 6 and so on) whenever they are recycled.
            if (i % 3 == 0) section->DropBonus();
        }
        // Left until after the loop, because the shift changes the section positions and lastZpos
        // that the loop works from.
        if (runner->Object().Position().z > kWorldShift) ShiftWorldBack(kWorldShift);
    }
}

// Far from the origin floats grow coarse (half a million units out a step is 6 cm) and contacts stop
// being found: an hour-long run would end in a crash nobody could avoid. Between frames, everything of
// the run (every root object near the runner: the road, the runner, the camera, drops and effects)
// moves back together; what is elsewhere (menus' scenery, the interface) stays.
void Controller::ShiftWorldBack(float dz) {
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (!runner) return;
    const float z = runner->Object().Position().z;
    std::vector<SceneObject*> near;
    for (const auto& o : platform::Engine::Current().AllObjects())
        if (!o->Parent() && !o->IsTemplate() && !o->IsDestroyed() && std::abs(o->Position().z - z) < kNearRun)
            near.push_back(o.get());
    // The road itself reaches further ahead than the rest of the run (twelve sections and more): every
    // section moves, however far.
    auto addRoad = [&near](Track* t) {
        if (!t) return;
        SceneObject* o = &t->Object();
        while (o->Parent())
            o = o->Parent();
        if (std::find(near.begin(), near.end(), o) == near.end()) near.push_back(o);
    };
    for (auto& section : list_ActiveSections)
        addRoad(section.Get());
    addRoad(startPlatform.Get());
    for (SceneObject* o : near) {
        glm::vec3 p = o->Position();
        o->SetPosition({p.x, p.y, p.z - dz});
    }
    lastZpos -= dz;
    runner->wantedPosition.z -= dz;
    OnWorldShifted.Raise(dz);
}

platform::Routine Controller::CurvedChanger() {
    for (;;) {
        co_await platform::WaitSeconds(7);
        // Flips the target only when the bend has arrived, which the exact comparison can detect
        // because MoveTowards ends on the target itself. At 0.4 a second, going from -6 to 6 takes
        // 30 seconds, so several of the 7-second checks pass without effect. Under reduced motion
        // the bend rests at 0 and a target of 6 or -6 stays as it is. A target other than 6 turns
        // to 6 first.
        if (curvedController && std::abs(curvedController->BendY()) == std::abs(lerpToY))
            lerpToY = lerpToY != 6 ? 6 : -6;
    }
}

void Controller::OnDisable() {
    // These signals belong to their classes and not to this controller, so its connections are
    // taken back here.
    ManagerAds::OnUserEarnedReward.Disconnect(this, &Controller::RewardBasedVideo_OnAdRewarded);
    PanelUI_GameOverClock::OnIeButtonSkipVideo.Disconnect(this,
                                                          &Controller::PanelUI_GameOverClock_OnButtonRestart);
    PanelUI_GameOverClock::OnButtonWatchVideo.Disconnect(
        this, &Controller::PanelUI_GameOverClock_OnButtonWatchVideo);
    // The road is static and is used again by the next controller, so it is moved far away instead
    // of being destroyed.
    for (auto& section : list_ActiveSections)
        if (section) section->Object().SetPosition(glm::vec3(0, 0, -3000));
    if (!list_ActiveSections.empty() && startPlatform)
        startPlatform->Object().SetPosition(glm::vec3(0, 0, -3000));
}

void Controller::StartGame() {
    Show(goButtonChangeShop, false);
    if (_shopControllerPlayers) _shopControllerPlayers->HideOtherPlayers();
    currentGameMenu = GameMenu::game;
    // From here on OnFrame counts the score; NullParams below sets it to zero within the same
    // call.
    StaticParams::isGameOver = false;
    if (cameraScript) cameraScript->SetEnabled(true);
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (runner && runner->animator) runner->animator->Play("Run");
    if (curvedController && runner) curvedController->pivot = &runner->Object();
    Show(goPanelInGame, true);
    NullParams();
    // The road is laid afresh from the start platform's far edge, since lastZpos may still hold
    // the end of the previous run's road.
    if (startPlatform) lastZpos = startPlatform->Object().Position().z + startPlatform->terrainSizeZ;
    for (auto& section : list_ActiveSections)
        if (section) {
            glm::vec3 p = section->Object().Position();
            // Behind the start, a section counts as passed, so TrackWorker lays it out ahead in
            // shuffled order. This needs -222 plus twice terrainSizeZ to be below the runner's z:
            // with a terrainSizeZ of 50 that is -122, and a runner at 0 is past it.
            section->Object().SetPosition(glm::vec3(p.x, p.y, -222));
        }
    // Started after the reset above, because TrackWorker reads both lastZpos and the section
    // positions.
    StartRoadRoutines();
    if (runner && cameraScript) {
        SceneObject* lookAt = nullptr;
        ForEachInTree(runner->Object(), [&lookAt](SceneObject& o) {
            if (o.Name() == "LookAt") lookAt = &o;  // the last in hierarchy order
        });
        // Without a LookAt object under the runner, the camera keeps its previous target.
        if (lookAt) cameraScript->target = lookAt;
    }
    if (_uISwipeButtonsController) _uISwipeButtonsController->Init(runner);
}

// Every run start and continue begins them again; the instances of earlier runs go first, or a long
// session would pile up runs' worth of them, all recycling the same road.
void Controller::StartRoadRoutines() {
    StopRoutine(trackWorker_);
    StopRoutine(curvedChanger_);
    trackWorker_ = StartRoutine(TrackWorker());
    curvedChanger_ = StartRoutine(CurvedChanger());
}

void Controller::NullParams() {
    // A run left from the pause menu may still carry a shield or a turbo, maybe on another runner
    // than the one about to start: every runner starts clean.
    std::vector<PlayerMoveVer3*> runners;
    if (_shopControllerPlayers)
        for (auto& o : _shopControllerPlayers->list_Players)
            if (o)
                if (auto* r = o->GetBehaviour<PlayerMoveVer3>()) runners.push_back(r);
    if (PlayerMoveVer3* runner = StaticParams::player.Get();
        runner && std::find(runners.begin(), runners.end(), runner) == runners.end())
        runners.push_back(runner);
    for (PlayerMoveVer3* r : runners)
        ClearRunEffects(*r);
    StaticParams::scoreInMemory = 0;
    StaticParams::score = 0;
    StaticParams::speedMultiplyer = 1;
    StaticParams::coinsMultiplyer = 1;
    StaticParams::scoreMultiplyer = 1;
    MagnetController::magmetTimer = 0;
    MagnetController::playerHaveMagnet = false;
    MagnetController::isMagnetActive = false;
    for (auto& bonus : list_BonusesOnScene)
        if (bonus) platform::Engine::Current().Destroy(bonus.Get());
    list_BonusesOnScene.clear();
}

void Controller::ClearRunEffects(PlayerMoveVer3& runner) {
    auto& engine = platform::Engine::Current();
    if (auto* turbo = runner.Object().GetBehaviour<OnPlayerTurbo>()) {
        // Its speed-up ends with it; the speed it started from is known once it has begun.
        if (turbo->defaultSpeed > 0) runner.speedMoveForvard = turbo->defaultSpeed;
        engine.Destroy(turbo);
    }
    if (auto* shield = runner.Object().GetBehaviour<OnPlayerShield>()) engine.Destroy(shield);
    if (auto* x2 = runner.Object().GetBehaviour<OnPlayerScoreX2>()) engine.Destroy(x2);
    if (auto* x2 = runner.Object().GetBehaviour<OnPlayerCoinsX2>()) engine.Destroy(x2);
    if (::OnPlayerGod* god = runner.OnPlayerGod()) god->ForseResetGod();
    for (SceneObject* child : std::vector<SceneObject*>(runner.Object().Children()))
        if (child->Name() == "MagicEffectShield(Clone)" || child->Name() == "MagnetOnPlayer" ||
            child->Name() == "FxSpeedFront(Clone)")
            engine.Destroy(child);
}

// Switches between the two shops, closing one before the other opens, and moves the camera along.
// In any other menu state, such as a run, it does nothing.
void Controller::ButtonChangeShopState() {
    auto* bonusShop = Object().GetBehaviour<ShopControllerBonusesLlider>();
    if (currentGameMenu == GameMenu::shopBonus) {
        if (bonusShop) bonusShop->HideShop();
        if (_shopControllerPlayers) _shopControllerPlayers->StartShopPlayers();
        currentGameMenu = GameMenu::shopPlayer;
        if (cameraScript) cameraScript->target = shopPlayersLookAt;
    } else if (currentGameMenu == GameMenu::shopPlayer) {
        platform::Log::Info("Message");
        if (bonusShop) bonusShop->StartShopBonuses();
        if (_shopControllerPlayers) _shopControllerPlayers->HideOtherPlayers();
        currentGameMenu = GameMenu::shopBonus;
        if (cameraScript) cameraScript->target = shopBonusesElements;
    }
}

void Controller::OnEnable() {
    // Each connection made here has its counterpart in OnDisable; the two sets have to stay the
    // same.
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

// Continues the same run: unlike StartGame, it neither resets the score nor lays the road again.
void Controller::Restart() {
    Show(goPanelGameover, false);
    Show(goPanelInGame, true);
    // Started on the runner itself, so the routine belongs to the runner and not to this
    // controller.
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
    // Repeats the check from IeGameOver. A score of 1250.7 is still above the stored 1250, so the
    // same whole number is simply written again.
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

void Controller::Register() {
    platform::TypeRegistry::Register<Controller>("Controller")
        .Field("sectionsToLoad", &Controller::sectionsToLoad)
        .Field("_srcPlayers", &Controller::_srcPlayers)
        .Field("_uISwipeButtonsController", &Controller::_uISwipeButtonsController)
        .Field("_shopControllerPlayers", &Controller::_shopControllerPlayers)
        .Field("isUseRandomVacoom", &Controller::isUseRandomVacoom)
        .Field("lerpToY", &Controller::lerpToY)
        .Statics(&instance, &targetRunnerLevelType, &curRunnerLevelType, &list_ActiveSections, &startPlatform,
                 &OnGameOver, &OnRestart, &OnWorldShifted);
}
