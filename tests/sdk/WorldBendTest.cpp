// The bending package as the game drives it: package units in, the drawn bend out, and the camera
// companion finding its controller.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Objects.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Register.h"
#include "platform/sdk/bend/WorldBendController.h"
#include "tests/support/LogCapture.h"

using namespace platform;

TEST(WorldBendController, PackageUnitsBecomeTheDrawnBendAroundItsPivot) {
    testing_support::LogCapture log;
    RegisterSdkTypes();
    Engine engine{EngineConfig{}};
    SceneObject* camera = Objects::Create("Camera");
    auto* controller = camera->AddBehaviour<WorldBendController>();
    auto* companion = camera->AddBehaviour<WorldBendCamera>();
    EXPECT_EQ(companion->controller.Get(), controller);

    SceneObject* runner = Objects::Create("Runner");
    runner->SetPosition({0, 0, 100});
    controller->pivot = runner;
    controller->SetBendX(-5);
    controller->SetBendY(6);
    EXPECT_EQ(WorldBend::Active(), controller) << "it is the bend the front end draws";

    glm::vec3 ahead = controller->BendPoint({0, 0, 140});  // 40 m ahead of the runner
    EXPECT_NEAR(ahead.x, -5 * controller->unitScale * 1600, 1e-3);
    EXPECT_NEAR(ahead.y, 6 * controller->unitScale * 1600, 1e-3);
    EXPECT_EQ(controller->BendPoint({1, 2, 100}), glm::vec3(1, 2, 100)) << "nothing moves at the pivot";

    controller->SetEnabled(false);
    EXPECT_EQ(controller->BendPoint({0, 0, 140}), glm::vec3(0, 0, 140))
        << "a disabled controller bends nothing";
}
