// The roads as a player meets them: each road's own sections, and the moves that get under its bars.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "tests/game/RunnerFixture.h"

using namespace platform;
using testing_support::RunnerFixture;

namespace {

class RollUnderBars : public RunnerFixture {};

// A second swipe down while already under a bar starts the roll again: the runner must stay low, not
// stand up for a frame inside the bar.
TEST_F(RollUnderBars, RollingAgainUnderABarKeepsTheRunnerLow) {
    for (const char* bar : {"RoadParts/Village/LogWide", "RoadParts/City/Sign", "RoadParts/Hutor/GateWide"}) {
        SCOPED_TRACE(bar);
        Settle();
        SceneObject* source = Resources::Get().LoadTemplate(bar);
        ASSERT_NE(source, nullptr);
        SceneObject* obstacle =
            Objects::Instantiate(*source, glm::vec3(0, 0, Position().z + 6), glm::quat(1, 0, 0, 0));
        obstacle->AddBehaviour<OnBonusGlobal>()->Init(Controller::startPlatform.Get());
        const float nearFace = obstacle->GetBehaviour<Collider>()->Bounds().min.z;
        runner->Roll();
        // Roll again in the frame the runner's front reaches the bar.
        ASSERT_TRUE(game.StepUntil([&] { return Position().z + 0.35f >= nearFace - 0.1f; }, 120));
        runner->Roll();
        game.StepSeconds(0.4f);
        EXPECT_FALSE(StaticParams::isGameOver) << "the second roll stood the runner up under the bar";
        EXPECT_GT(Position().z - 0.35f, obstacle->GetBehaviour<Collider>()->Bounds().max.z)
            << "it got through";
        Objects::Destroy(obstacle);
        StaticParams::isGameOver = false;
    }
}

}  // namespace
