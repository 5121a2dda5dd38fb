// Which meshes and shadows the world layer drops before drawing, in made-up views: never one that
// would have shown (checked against points of the bent sphere run through the real projection), and
// the ones behind the camera, beside it or lost in the fog.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "platform/frontend/MeshBuffers.h"
#include "platform/frontend/MeshStore.h"
#include "platform/frontend/ViewCuller.h"
#include "platform/render/PrimitiveMesh.h"

using platform::BoundSphere;
using platform::DrawView;
using platform::ViewCuller;

namespace {

const platform::Color kSky{0.6f, 0.79f, 0.94f, 1};

// The game's camera: a few metres up behind the runner, looking down the road (+z).
DrawView RoadView() {
    DrawView view;
    view.view = platform::CameraView({0, 4, -6}, glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
    view.projection = platform::CameraProjection(60, 16.0f / 9, 0.3f, 260);
    view.clearColor = kSky;
    view.fog = {true, kSky, 40, 150};
    view.light.direction = {0.4f, -1, 0.3f};
    return view;
}

// Whether any of many points on and in the sphere lands inside the clip volume after the bend.
bool AnyPointShows(const DrawView& view, const BoundSphere& b) {
    glm::mat4 clip = view.projection * view.view;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 7; ++k) {
                glm::vec3 offset = glm::vec3(i, j, k) / 3.0f - 1.0f;
                if (glm::length(offset) > 1) continue;
                glm::vec3 p = b.center + b.radius * offset;
                glm::vec4 c = clip * glm::vec4(platform::BentPosition(view.bend, p), 1);
                if (c.w > 0 && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w)
                    return true;
            }
    return false;
}

}  // namespace

TEST(ViewCuller, DropsOnlyWhatLiesOutsideTheView) {
    struct Case {
        const char* name;
        BoundSphere bound;
        bool visible;
    };
    const Case cases[] = {
        {"on the road ahead", {{0, 0.5f, 10}, 1}, true},
        {"behind the camera", {{0, 1, -20}, 2}, false},
        {"far to the side", {{80, 1, 10}, 2}, false},
        {"high above", {{0, 60, 10}, 2}, false},
        {"past the far plane", {{0, 0, 300}, 2}, false},
        {"straddling the edge of the view", {{9, 1, 10}, 4}, true},
        {"around the camera", {{0, 4, -6}, 0.5f}, true},
    };
    DrawView view = RoadView();
    view.fog.enabled = false;
    ViewCuller culler(view);
    for (const Case& c : cases)
        EXPECT_EQ(culler.Visible(c.bound), c.visible) << c.name;
}

TEST(ViewCuller, AllowsForTheWorldBend) {
    DrawView view = RoadView();
    view.fog.enabled = false;
    // Far ahead and high, out of sight until a bend that rolls the road down brings it into view; far
    // ahead on the road, pushed out of sight by a strong sideways bend.
    BoundSphere high{{0, 60, 120}, 2}, road{{0, 0, 120}, 2};
    EXPECT_FALSE(ViewCuller(view).Visible(high));
    EXPECT_TRUE(ViewCuller(view).Visible(road));
    view.bend = {true, 0, -0.004f, 0};
    EXPECT_TRUE(AnyPointShows(view, high));
    EXPECT_TRUE(ViewCuller(view).Visible(high));
    view.bend = {true, 0.02f, 0, 0};
    EXPECT_FALSE(AnyPointShows(view, road));
    EXPECT_FALSE(ViewCuller(view).Visible(road));
}

TEST(ViewCuller, NeverDropsWhatWouldShowUnderAnyBend) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-60, 60), y(-20, 40), z(-30, 250), r(0.1f, 12),
        bend(-0.006f, 0.006f);
    int shown = 0, dropped = 0;
    for (int i = 0; i < 3000; ++i) {
        DrawView view = RoadView();
        view.fog.enabled = false;
        view.bend = {true, bend(random), bend(random), z(random) * 0.1f};
        BoundSphere b{{x(random), y(random), z(random)}, r(random)};
        bool visible = ViewCuller(view).Visible(b);
        if (AnyPointShows(view, b)) {
            ++shown;
            EXPECT_TRUE(visible) << "centre " << b.center.x << ", " << b.center.y << ", " << b.center.z
                                 << " radius " << b.radius;
        }
        dropped += !visible;
    }
    // Both kinds occur, or the check above proves nothing.
    EXPECT_GT(shown, 300);
    EXPECT_GT(dropped, 300);
}

TEST(ViewCuller, DropsMeshesPastTheFogOnlyWhenTheFogIsTheSky) {
    BoundSphere beyond{{0, 1, 200}, 3}, within{{0, 1, 120}, 3};
    DrawView view = RoadView();
    EXPECT_FALSE(ViewCuller(view).Visible(beyond));
    EXPECT_TRUE(ViewCuller(view).Visible(within));

    DrawView redFog = view;
    redFog.fog.color = {0.8f, 0.2f, 0.2f, 1};
    EXPECT_TRUE(ViewCuller(redFog).Visible(beyond)) << "a red silhouette against the sky";
    DrawView overEarlier = view;
    overEarlier.clear = false;
    EXPECT_TRUE(ViewCuller(overEarlier).Visible(beyond)) << "drawn over what an earlier camera left";
    DrawView noFog = view;
    noFog.fog.enabled = false;
    EXPECT_TRUE(ViewCuller(noFog).Visible(beyond));
}

TEST(ViewCuller, KeepsAShadowThatFallsIntoViewFromAMeshOutOfIt) {
    DrawView view = RoadView();
    view.light.direction = {1, -1, 0};
    // A tall post left of the view, its shadow laid across the road.
    BoundSphere post{{-40, 10, 15}, 10.5f};
    ViewCuller culler(view);
    EXPECT_FALSE(culler.Visible(post));
    EXPECT_TRUE(culler.ShadowVisible(post));
    EXPECT_FALSE(culler.ShadowVisible({{-22, 10, -40}, 10.5f})) << "behind the camera";
    // A shadow fades out with the fog over whatever lies there, sky-coloured or not.
    view.fog.color = {0.8f, 0.2f, 0.2f, 1};
    EXPECT_FALSE(ViewCuller(view).ShadowVisible({{0, 1, 200}, 1}));
    EXPECT_TRUE(ViewCuller(view).ShadowVisible({{0, 1, 30}, 1}));
    // And with the light's shadow distance, nearer than the fog.
    view.light.shadowDistance = 20;
    EXPECT_FALSE(ViewCuller(view).ShadowVisible({{0, 1, 30}, 1}));
    EXPECT_TRUE(ViewCuller(view).ShadowVisible({{0, 1, 15}, 1}));
    EXPECT_TRUE(ViewCuller(view).Visible({{0, 1, 30}, 1})) << "the mesh itself still shows";

    DrawView noShadows = RoadView();
    noShadows.light.shadows = false;
    EXPECT_FALSE(ViewCuller(noShadows).Shadows());
    EXPECT_FALSE(ViewCuller(noShadows).ShadowVisible({{0, 1, 10}, 1}));
    DrawView sunset = RoadView();
    sunset.light.direction = {1, -0.01f, 0};
    EXPECT_FALSE(ViewCuller(sunset).Shadows());
}

TEST(ViewCuller, BoundsFollowTheMeshAndItsPlacement) {
    platform::MeshStore store;  // no context: kept on the CPU only
    platform::MeshId box =
        store.Add(platform::ToMeshBuffers(platform::Primitive(platform::PrimitiveType::Box)));
    BoundSphere local = store.Bound(box);
    EXPECT_NEAR(glm::length(local.center), 0, 1e-6f);
    EXPECT_NEAR(local.radius, std::sqrt(3.0f) / 2, 1e-5f);
    EXPECT_EQ(store.Bound(0).radius, 0);

    // A long kerb: 40 m along z, turned and moved; the sphere holds all its corners.
    glm::mat4 world = glm::translate(glm::mat4(1), {3, 0.1f, 50}) *
                      glm::rotate(glm::mat4(1), glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1), {0.5f, 0.2f, 40});
    BoundSphere b = platform::WorldBound(local, world);
    EXPECT_NEAR(b.radius, std::sqrt(3.0f) / 2 * 40, 1e-3f);
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f);
        EXPECT_LE(glm::length(glm::vec3(world * glm::vec4(p, 1)) - b.center), b.radius + 1e-3f);
    }
}
