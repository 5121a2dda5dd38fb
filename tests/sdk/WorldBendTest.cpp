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

// BendPoint shifts a point by its distance along z from the pivot, squared, times the bend and
// unitScale. The pivot stands at z 100 and the point at z 140, so the distance is 40 and its
// square is the 1600 in the expected values.
TEST(WorldBendController, PackageUnitsBecomeTheDrawnBendAroundItsPivot) {
    testing_support::LogCapture log;
    RegisterSdkTypes();
    Engine engine{EngineConfig{}};
    SceneObject* camera = Objects::Create("Camera");
    auto* controller = camera->AddBehaviour<WorldBendController>();
    auto* companion = camera->AddBehaviour<WorldBendCamera>();
    // The companion is added after the controller on the same object, and it must hold the
    // controller without a call that links them.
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
    // At the pivot's own z the distance is 0, so the shift is exactly 0 and the points can be
    // compared without a tolerance.
    EXPECT_EQ(controller->BendPoint({1, 2, 100}), glm::vec3(1, 2, 100)) << "nothing moves at the pivot";

    controller->SetEnabled(false);
    EXPECT_EQ(controller->BendPoint({0, 0, 140}), glm::vec3(0, 0, 140))
        << "a disabled controller bends nothing";
}

TEST(WorldBendController, WithoutAPivotItBendsAroundTheMainCameraWhereverItHasRunTo) {
    testing_support::LogCapture log;
    RegisterSdkTypes();
    Engine engine{EngineConfig{}};
    auto* controller = Objects::Create("GameController")->AddBehaviour<WorldBendController>();
    controller->SetBendX(-5);
    SceneObject* camera = Objects::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddBehaviour<Camera>();
    // Were the distance measured from the world origin, z 5000 would give a square of 25 million
    // and throw the runner far out of the picture. The step after each move runs a frame before
    // the bend is read.
    for (float z : {0.0f, 180.0f, 5000.0f}) {
        camera->SetPosition({1.4f, 3.6f, z});
        engine.Step(1.0f / 60);
        // At 5.5 m the square is 30.25, so the shift stays within 0.1 as long as unitScale is
        // below about 0.00066.
        EXPECT_NEAR(controller->BendPoint({1.4f, 0, z + 5.5f}).x, 1.4f, 0.1f)
            << "the runner just ahead of the camera at z " << z << " stays in the picture";
        EXPECT_NEAR(controller->BendPoint({0, 0, z + 40}).x, -5 * controller->unitScale * 1600, 1e-2);
    }
}
