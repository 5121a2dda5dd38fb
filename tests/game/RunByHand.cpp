#include "tests/game/RunByHand.h"

#include <gtest/gtest.h>

#include "game/flow/Controller.h"
#include "game/runner/PlayerMoveVer3.h"
#include "game/shops/ShopControllerPlayers.h"
#include "game/state/StaticParams.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"

namespace testing_support {

PlayerMoveVer3* StartRunByHand(GameHarness& game) {
    bool loaded = game.LoadToShop();
    EXPECT_TRUE(loaded) << "the game scene loads to the shop";
    if (!loaded) return nullptr;
    game.Click("ButtonPlay_players");
    EXPECT_FALSE(StaticParams::isGameOver) << "Play starts a run";
    PlayerMoveVer3* runner = StaticParams::player.Get();
    EXPECT_NE(runner, nullptr);
    if (!runner) return nullptr;
    runner->speedMoveForvard = 0;
    // The forward speed is already zero, so this half second only lets the runner land.
    game.StepSeconds(0.5f);
    return runner;
}

platform::SceneObject* Drop(const std::string& path, glm::vec3 position) {
    platform::SceneObject* source = platform::Resources::Get().LoadTemplate(path);
    EXPECT_NE(source, nullptr) << path;
    // glm takes w first, so this quaternion means no rotation.
    return source ? platform::Objects::Instantiate(*source, position, glm::quat(1, 0, 0, 0)) : nullptr;
}

platform::SceneObject* DropOnRunner(const std::string& path) {
    return Drop(path, StaticParams::player->Object().Position());
}

}  // namespace testing_support
