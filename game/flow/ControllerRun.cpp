// The run: score and speed, recycling the road, moving the world back on a long run, and starting and
// clearing a run.
#include "game/flow/Controller.h"

#include <algorithm>
#include <cmath>

#include "game/effects/MagnetController.h"
#include "game/effects/OnPlayerCoinsX2.h"
#include "game/effects/OnPlayerScoreX2.h"
#include "game/effects/OnPlayerShield.h"
#include "game/effects/OnPlayerTurbo.h"
#include "game/flow/QuitDialog.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/settings/GameSettings.h"
#include "game/shops/ShopControllerBonusesLlider.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/track/Track.h"
#include "game/ui/UISwipeButtonsController.h"
#include "game/world/SmoothFollow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/sdk/BuildSettingKeys.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "platform/store/StoredValues.h"
#include "platform/ui/Text.h"

using platform::SceneObject;
using platform::StoredValues;

namespace {

// What counts as the run's when the world moves back: the road ahead and behind, and all on it.
constexpr float kNearRun = 600;

template <class F>
void ForEachInTree(SceneObject& o, F&& f) {
    f(o);
    for (SceneObject* c : o.Children())
        ForEachInTree(*c, f);
}

}  // namespace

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
    StaticParams::score +=
        platform::Time::DeltaTime() * 10 * static_cast<float>(StaticParams::scoreMultiplyer);
    const int32_t n = static_cast<int32_t>(StaticParams::score);
    if (textScore_InGame) textScore_InGame->text = std::to_string(n);
    if (textCoins_InGame) textCoins_InGame->text = std::to_string(StoredValues::GetInt("money"));
    if (n % 100 == 0 && n != StaticParams::scoreInMemory && StaticParams::speedMultiplyer < 3.0f) {
        StaticParams::speedMultiplyer += 0.1f;
        StaticParams::scoreInMemory = n;
    }
}

platform::Routine Controller::TrackWorker() {
    for (;;) {
        co_await platform::WaitSeconds(0.3f);
        const size_t n = list_ActiveSections.size();
        // A fresh order on every pass: each index gets a random key and the indices follow the keys.
        std::vector<std::pair<uint32_t, int32_t>> keyed(n);
        for (size_t i = 0; i < n; ++i)
            keyed[i] = {static_cast<uint32_t>(random()), static_cast<int32_t>(i)};
        std::sort(keyed.begin(), keyed.end());
        randomMas.resize(n);
        for (size_t i = 0; i < n; ++i)
            randomMas[i] = keyed[i].second;
        PlayerMoveVer3* runner = StaticParams::player.Get();
        if (!runner) continue;
        for (int32_t i : randomMas) {
            Track* section = list_ActiveSections[size_t(i)].Get();
            if (!section) continue;
            const float h = section->terrainSizeZ;
            glm::vec3 p = section->Object().Position();
            if (runner->Object().Position().z <= p.z + 2 * h) continue;
            section->Object().SetPosition(glm::vec3(p.x, p.y, lastZpos + h));
            lastZpos += 2 * h;
            section->ShowHiddenAgain();
            if (i % 3 == 0) section->DropBonus();
        }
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
        if (curvedController && std::abs(curvedController->BendY()) == std::abs(lerpToY))
            lerpToY = lerpToY != 6 ? 6 : -6;
    }
}

void Controller::StartGame() {
    Show(goButtonChangeShop, false);
    if (_shopControllerPlayers) _shopControllerPlayers->HideOtherPlayers();
    currentGameMenu = GameMenu::game;
    StaticParams::isGameOver = false;
    if (cameraScript) cameraScript->SetEnabled(true);
    PlayerMoveVer3* runner = StaticParams::player.Get();
    if (runner && runner->animator) runner->animator->Play("Run");
    if (curvedController && runner) curvedController->pivot = &runner->Object();
    Show(goPanelInGame, true);
    NullParams();
    if (startPlatform) lastZpos = startPlatform->Object().Position().z + startPlatform->terrainSizeZ;
    for (auto& section : list_ActiveSections)
        if (section) {
            glm::vec3 p = section->Object().Position();
            section->Object().SetPosition(glm::vec3(p.x, p.y, -222));
        }
    StartRoadRoutines();
    if (runner && cameraScript) {
        SceneObject* lookAt = nullptr;
        ForEachInTree(runner->Object(), [&lookAt](SceneObject& o) {
            if (o.Name() == "LookAt") lookAt = &o;  // the last in hierarchy order
        });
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
