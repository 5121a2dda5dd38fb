// The roads as a player meets them: each road's own sections, and the moves that get under its bars.
#include <gtest/gtest.h>

#include "game/flow/Preloader.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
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

// The menu's village drifts its camera slowly round the square, always looking at its middle.
TEST(MenuVillage, ItsCameraDriftsAndKeepsLookingAtTheSquare) {
    testing_support::GameHarness game;
    ASSERT_TRUE(game.Start("Preload"));
    ASSERT_TRUE(game.StepUntil([] { return Engine::Current().SceneName() == "mainmenu"; }, 300));
    SceneObject* camera = Objects::Find("CameraVillage2");
    SceneObject* target = Objects::FindWithTag("Player");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(camera->GetBehaviour<Camera>());
    EXPECT_TRUE(target->IsChildOf(*Preloader::village)) << "the village's own point to look at";
    std::vector<glm::vec3> places;
    for (int second = 0; second < 12; ++second) {
        game.StepSeconds(1);
        const glm::vec3 p = camera->Position();
        EXPECT_GT(glm::dot(camera->Forward(), glm::normalize(target->Position() - p)), 0.999f) << second;
        places.push_back(p);
    }
    const float moved = glm::distance(places.front(), places.back());
    EXPECT_GT(moved, 2.0f) << "it drifts";
    for (size_t i = 1; i < places.size(); ++i)
        EXPECT_LT(glm::distance(places[i], places[i - 1]), 1.5f) << "slowly, at a tenth of the clip's pace";
    EXPECT_EQ(game.Errors(), std::vector<std::string>{});
}

}  // namespace
