/*
 * Checks that a camera's conversions between world points, screen pixels, clip space and rays
 * agree with each other, and which camera counts as the main one. The parameterised tests send
 * points through the conversions and back, in perspective and orthographic, on a wide and a tall
 * screen. Two further tests pin absolute values and rays, and the last follows Camera::Main
 * through disabling, destroying and deactivating. Conversions depend on the screen size held by
 * Device, so each test that converts sets it first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestEngine.h"
#include "platform/core/Objects.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-3f;

// A failure is reported at these lines, not at the caller's, so loops that call this need a trace
// to tell their cases apart.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A camera up and behind, turned and tilted, as a follow camera would be.
Camera* MakeCamera(Engine& engine, bool orthographic = false) {
    // Each call adds one more camera to the engine, so tests work on the returned pointer and do
    // not ask for the main camera.
    SceneObject* o = engine.CreateObject("Camera");
    o->SetPosition({1, 4, -8});
    o->SetEulerAngles({15, 30, 0});
    auto* cam = o->AddBehaviour<Camera>();
    cam->fieldOfView = 60;
    cam->orthographic = orthographic;
    return cam;
}

struct ScreenCase {
    int width, height;
};

class CameraScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraScreens, ScreenAndWorldPointsRoundTrip) {
    render_test::RenderEngine t;
    auto [w, h] = GetParam();
    Device::SetScreenSize(w, h);
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(t.engine, ortho);
        // x and y are pixels and z is the depth. Two opposite corners are included, as errors in
        // aspect or field of view are largest there.
        const glm::vec3 screens[] = {
            {0, 0, 1}, {float(w), float(h), 5}, {w * 0.25f, h * 0.8f, 37}, {w / 2.0f, h / 2.0f, 0.3f}};
        for (glm::vec3 s : screens) {
            SCOPED_TRACE(testing::Message()
                         << "ortho " << ortho << " screen " << s.x << "," << s.y << "," << s.z);
            glm::vec3 world = cam->ScreenToWorldPoint(s);
            // The tolerance grows with the screen: about 0.026 at 1280 pixels and 0.016 at 800.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * float(std::max(w, h)) / 100);
            // The depth is the distance along the camera's forward axis.
            EXPECT_NEAR(glm::dot(world - cam->Object().Position(), cam->Object().Forward()), s.z, kEps);
        }
        const glm::vec3 worlds[] = {{0, 0, 0}, {3, -1, 20}, {-6, 2, 4}};
        for (glm::vec3 p : worlds)
            ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 1e-2f);
    }
}

// The front end draws with ProjectionMatrix * ViewMatrix: it must put points where WorldToScreenPoint says.
TEST_P(CameraScreens, MatricesAgreeWithWorldToScreen) {
    render_test::RenderEngine t;
    auto [w, h] = GetParam();
    Device::SetScreenSize(w, h);
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(t.engine, ortho);
        for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, -1, 20), glm::vec3(-2, 5, 9)}) {
            // Dividing by w gives coordinates from -1 to 1, which map to 0 to the screen size: 0
            // on x becomes pixel 640 of 1280. y is not flipped, so screen y grows upwards.
            glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(p, 1);
            glm::vec3 ndc = glm::vec3(clip) / clip.w;
            glm::vec3 screen = cam->WorldToScreenPoint(p);
            EXPECT_NEAR((ndc.x + 1) / 2 * float(w), screen.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) / 2 * float(h), screen.y, 0.05f);
            EXPECT_GT(clip.w, 0) << "points in front of the camera are in front in clip space";
        }
        // Near and far planes land on the ends of the depth range.
        glm::vec3 f = cam->Object().Forward(), o = cam->Object().Position();
        // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL convention; a
        // projection with a range of 0 to 1 would fail here.
        glm::mat4 pv = cam->ProjectionMatrix() * cam->ViewMatrix();
        glm::vec4 n = pv * glm::vec4(o + f * cam->nearClip, 1), fa = pv * glm::vec4(o + f * cam->farClip, 1);
        EXPECT_NEAR(n.z / n.w, -1, 1e-3f);
        EXPECT_NEAR(fa.z / fa.w, 1, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CameraScreens,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{480, 800}));

TEST(Camera, ScreenCornersFollowTheFieldOfView) {
    render_test::RenderEngine t;
    Device::SetScreenSize(800, 400);
    SceneObject* o = t.engine.CreateObject("Camera");
    auto* cam = o->AddBehaviour<Camera>();
    // The angle is the vertical one: at depth 10 half the height is 10 * tan 45 = 10, and the 2:1
    // screen makes half the width 20.
    cam->fieldOfView = 90;  // the view is as high as it is deep
    ExpectNear(cam->ScreenToWorldPoint({800, 400, 10}), {20, 10, 10});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {-20, -10, 10});
    ExpectNear(cam->ScreenToWorldPoint({123, 45, 0}), {0, 0, 0});  // depth 0 is the camera itself
}

TEST(Camera, RayThroughTheCentreRunsAlongForward) {
    render_test::RenderEngine t;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        Device::SetScreenSize(w, h);
        Camera* cam = MakeCamera(t.engine);
        RenderRay ray = cam->ScreenPointToRay({w / 2.0f, h / 2.0f});
        ExpectNear(ray.direction, cam->Object().Forward());
        // The ray starts on the near plane, not at the camera's position.
        ExpectNear(ray.origin, cam->Object().Position() + cam->Object().Forward() * cam->nearClip);
        // Off centre, the ray passes through the world point under the pixel at any depth.
        glm::vec2 pixel(w * 0.9f, h * 0.1f);
        RenderRay side = cam->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(side.direction), 1, 1e-5f);
        // The direction is measured from the ray's own origin, which off centre lies away from the
        // camera's axis.
        glm::vec3 far = cam->ScreenToWorldPoint({pixel, 50});
        glm::vec3 toFar = glm::normalize(far - side.origin);
        ExpectNear(toFar, side.direction);
        glm::vec3 back = cam->WorldToScreenPoint(side.Point(30));
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
    }
}

TEST(Camera, MainIsTheTaggedCameraElseTheFirstEnabled) {
    render_test::RenderEngine t;
    // With no camera at all the result is null, so later checks assert it before following the
    // pointer.
    EXPECT_EQ(Camera::Main(), nullptr);
    ASSERT_TRUE(t.engine.Start("View"));
    SceneObject* main = Objects::Find("Main Camera");
    SceneObject* side = Objects::Find("Side Camera");
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(&Camera::Main()->Object(), main) << "tagged, though listed second";
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 50);
    EXPECT_TRUE(Camera::Main()->fog);
    EXPECT_EQ(Camera::Main()->fogColor, Color(128 / 255.0f, 144 / 255.0f, 160 / 255.0f));

    main->GetBehaviour<Camera>()->SetEnabled(false);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(&Camera::Main()->Object(), side);
    // Enabling the tagged camera again must win back its place, so the fallback cannot be
    // remembered as the answer.
    main->GetBehaviour<Camera>()->SetEnabled(true);
    EXPECT_EQ(&Camera::Main()->Object(), main);

    Objects::Destroy(main);
    EXPECT_EQ(&Camera::Main()->Object(), side) << "a destroyed camera is gone at once";
    // Here the object is switched off while its camera stays enabled; that alone rules it out.
    side->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
