// The game scene loaded to the character shop and a run started the way Play starts it, with the
// runner's view of it: what the player sees the runner do, and obstacles put on its road.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/flow/Controller.h"
#include "game/flow/Helpers.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "game/track/OnBonusGlobal.h"
#include "game/track/Track.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/GameHarness.h"

namespace testing_support {

class RunnerFixture : public ::testing::Test {
  protected:
    explicit RunnerFixture(GameOptions options = {}) : game(std::move(options)) {}

    void SetUp() override {
        ASSERT_TRUE(game.LoadToShop());
        StartRun();
    }

    // What Play does for the runner: the character on show runs, from the start of the road.
    void StartRun() {
        ShopControllerPlayers::instance->HideOtherPlayers();
        runner = StaticParams::player.Get();
        ASSERT_NE(runner, nullptr);
        Controller::instance->currentGameMenu = GameMenu::game;
        StaticParams::isGameOver = false;
        StaticParams::speedMultiplyer = 1;
        runner->SetGod(false);
        Anim().Play("Run");
        if (platform::SceneObject* panel = Helpers::Find("PanelInGame")) panel->SetActive(true);
        game.Step();
    }

    platform::Animator& Anim() const { return *runner->animator; }
    std::string State() const { return runner->animator->CurrentStateName(); }
    platform::Rigidbody& Body() const { return *runner->Object().GetBehaviour<platform::Rigidbody>(); }
    glm::vec3 Position() const { return runner->Object().Position(); }

    // Back on the ground in the middle lane near the start, running, as after a fresh Play.
    void Settle() {
        runner->Object().SetPosition(glm::vec3(0, 0, 2));
        Body().SetVelocity(glm::vec3(0));
        runner->wantedPosition.x = 0;
        runner->jumpCounter = 0;
        runner->animState = AnimState::run;
        Anim().Play("Run");
        game.Step(2);
    }

    // A road barrier of the running section, `ahead` units in front of the runner in lane x.
    platform::SceneObject* PutObstacle(float ahead, float x = 0) {
        platform::SceneObject* source = platform::Resources::Get().LoadTemplate("RoadParts/City/Barrier");
        EXPECT_NE(source, nullptr);
        if (!source) return nullptr;
        glm::vec3 at(x, 0, Position().z + ahead);
        platform::SceneObject* obstacle = platform::Objects::Instantiate(*source, at, glm::quat(1, 0, 0, 0));
        obstacle->AddBehaviour<OnBonusGlobal>()->Init(Controller::startPlatform.Get());
        return obstacle;
    }

    GameHarness game;
    PlayerMoveVer3* runner = nullptr;
};

}  // namespace testing_support
