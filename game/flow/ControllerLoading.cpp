// The game controller's start-up: the scene's panels and buttons, and the road, the runners and the
// pick-up templates loaded behind the progress bar.
#include "game/flow/Controller.h"

#include "game/ads/Anal.h"
#include "game/audio/SoundMusicController.h"
#include "game/effects/PowerUps.h"
#include "game/flow/Helpers.h"
#include "game/flow/Leaderboard.h"
#include "game/lang/Language.h"
#include "game/shops/OnBonusForShop.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "game/ui/UISwipeButtonsController.h"
#include "game/world/SmoothFollow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/render/Light.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

using platform::Button;
using platform::ObjectRef;
using platform::SceneObject;
using platform::WaitEndOfFrame;

namespace {

void OnClick(Button* button, platform::Behaviour* owner, void (Controller::*method)()) {
    if (button) button->onClick.Connect(static_cast<Controller*>(owner), method);
}

}  // namespace

void Controller::Show(const ObjectRef& o, bool shown) {
    if (o) o->SetActive(shown);
}

void Controller::OnCreate() {
    instance = this;
    random.seed(static_cast<uint32_t>(platform::Random::Range(0, 1 << 30)));
    if (platform::Device::SystemMemoryMB() < 512)
        if (auto* light = Helpers::Find<platform::Light>("Directional Light"))
            light->shadows = platform::ShadowMode::None;
    if (auto* load = Helpers::Find("LoadPanel")) load->SetActive(true);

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
    if (auto* story = Helpers::Find<platform::Text>("TextStoryode")) story->text.clear();
    if (ButtonStorymodeBack) ButtonStorymodeBack->Object().SetActive(false);
    if (goPanelGameover)
        for (SceneObject* child : goPanelGameover->Children())
            if (child->Name() == "Card") gameOverCard_ = child->GetBehaviour<platform::UIRect>();
    if (gameOverCard_) gameOverCardX_ = gameOverCard_->anchoredPosition.x;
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

void Controller::PlayPressed() {
    StartGame();
    Game::Scripts::Anal::Log("TapToPlayButton");
}

void Controller::PaintPressed() {
    if (goPanelColorChanger) goPanelColorChanger->SetActive(!goPanelColorChanger->ActiveSelf());
}

platform::Routine Controller::Loader() {
    co_await WaitEndOfFrame();
    auto& resources = platform::Resources::Get();
    for (SceneObject* candy : resources.LoadAllTemplates("RoadElements/Candies/"))
        if (staticParams) staticParams->srcCoins.emplace_back(candy);
    loadPercent = 2;
    SetLoadingProgress();
    co_await WaitEndOfFrame();

    if (targetRunnerLevelType == curRunnerLevelType) {
        if (startPlatform) startPlatform->Object().SetPosition(glm::vec3(0));
        co_await WaitEndOfFrame();
    } else {
        if (targetRunnerLevelType == RunnerLevelType::none) platform::Log::Error("НЕПРАВИЛЬНО");
        for (auto& section : list_ActiveSections)
            if (section) platform::Engine::Current().Destroy(&section->Object());
        if (startPlatform) platform::Engine::Current().Destroy(&startPlatform->Object());
        list_ActiveSections.clear();
        startPlatform = nullptr;
        curRunnerLevelType = targetRunnerLevelType;
        co_await LoadSections();
        co_await WaitEndOfFrame();
    }

    loadPercent = 80;
    SetLoadingProgress();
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
    if (_shopControllerPlayers) _shopControllerPlayers->InitShop();
    co_await WaitEndOfFrame();

    if (!Object().GetBehaviour<platform::WorldBendController>())
        Object().AddBehaviour<platform::WorldBendController>();
    co_await WaitEndOfFrame();
    if (!Object().GetBehaviour<platform::WorldBendCamera>())
        Object().AddBehaviour<platform::WorldBendCamera>();
    curvedController = Object().GetBehaviour<platform::WorldBendController>();
    curvedController->SetEnabled(true);
    curvedController->SetBendX(-5);
    loadPercent = 95;
    SetLoadingProgress();

    auto* bonusShop = Object().GetBehaviour<ShopControllerBonusesLlider>();
    for (const PowerUpKind& p : kPowerUps) {
        SceneObject* t = resources.LoadTemplate(p.templatePath);
        if (t) {
            if (bonusShop) bonusShop->AwakeStorePrices(t->GetBehaviour<OnBonusForShop>());
            if (staticParams) staticParams->list_Bonuses.emplace_back(t);
        }
        loadPercent = p.loadPercent;
        SetLoadingProgress();
        co_await WaitEndOfFrame();
    }

    loadPercent = 100;
    SetLoadingProgress();
    Show(goPanelShopPlayers, true);
    Show(goButtonChangeShop, true);
    Show(goPanelLoading, false);
    // The loading panel shows as it is, bar and all; what it hid fades in from black once it goes.
    StartRoutine(StaticParams::AutoFade(1));
    platform::Log::Info("end");
}

platform::Routine Controller::LoadSections() {
    int count = 0;
    std::string folder = std::string("Sections/") + RunnerLevelTypeName(curRunnerLevelType);
    for (SceneObject* t : platform::Resources::Get().LoadAllTemplates(folder)) {
        if (!t->GetBehaviour<Track>()) continue;
        SceneObject* copy = platform::Engine::Current().Instantiate(*t);
        if (t->Name().find("Start") != std::string::npos) {
            copy->SetName("sectionStart");
            Track* track = copy->GetBehaviour<Track>();
            startPlatform = track;
            lastZpos = copy->Position().z + track->terrainSizeZ;
            copy->KeepAcrossScenes();
            continue;
        }
        copy->SetName("section_" + std::to_string(count));
        copy->KeepAcrossScenes();
        list_ActiveSections.emplace_back(copy->GetBehaviour<Track>());
        ++count;
        loadPercent += 78 / (sectionsToLoad + 1);
        co_await WaitEndOfFrame();
        SetLoadingProgress();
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
