/*
 * Checks which renderers, cameras and lights RenderSystem::Collect gathers as objects are
 * activated, disabled and destroyed. The first test starts the View scene from the fixtures,
 * compares the collection with what that scene holds, then changes the objects and collects again.
 * The second builds fifty renderers in code and compares the count with what the objects say about
 * themselves. Changes to objects show up in a RenderScene once Collect has run again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestEngine.h"
#include "platform/core/Objects.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

using namespace platform;

namespace {

std::vector<std::string> DrawnNames(const RenderScene& scene) {
    std::vector<std::string> names;
    for (auto& item : scene.items)
        names.push_back(item.renderer->Object().Name());
    // Sorted so the comparisons below don't depend on the order in which renderers were collected.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RenderScene, HoldsWhatIsEnabledOnActiveObjects) {
    render_test::RenderEngine t;
    ASSERT_TRUE(t.engine.Start("View"));
    t.Frames(1);
    RenderSystem& render = t.engine.System<RenderSystem>();
    // Held by reference: the second Collect below drops its return value, and the checks after it
    // read the new contents through this same name.
    const RenderScene& scene = render.Collect();

    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"CubeA", "CubeB", "Tinted"}));
    for (auto& item : scene.items)
        if (item.renderer->Object().Name() == "CubeB") {
            // Column 3 of a glm matrix is its translation, so this is the cube's world position.
            EXPECT_EQ(glm::vec3(item.world[3]), glm::vec3(2, 0, 0));
        }

    ASSERT_EQ(scene.cameras.size(), 2u);
    EXPECT_EQ(scene.cameras[0]->Object().Name(), "Main Camera") << "depth -1 draws before depth 2";
    EXPECT_EQ(scene.cameras[1]->clearMode, ClearMode::DepthOnly);

    ASSERT_EQ(scene.lights.size(), 1u);
    const Light* sun = scene.lights[0];
    EXPECT_EQ(sun->shadows, ShadowMode::Soft);
    EXPECT_FLOAT_EQ(sun->intensity, 1.2f);
    EXPECT_LT(sun->Direction().y, 0) << "tilted 50 degrees down";

    // Activating, disabling and destroying change the next collection.
    Objects::FindIncludingInactive("Hidden")->SetActive(true);
    Objects::Find("CubeA")->GetBehaviour<MeshRenderer>()->SetEnabled(false);
    Objects::Destroy(Objects::Find("Tinted"));
    Objects::Find("Side Camera")->SetActive(false);
    // No frame runs between the changes and this call, so the destroyed object has to be gone from
    // the collection at once, not at the end of a step.
    render.Collect();
    EXPECT_EQ(DrawnNames(scene), (std::vector<std::string>{"CubeB", "Hidden"}));
    EXPECT_EQ(scene.cameras.size(), 1u);
    auto hidden = std::find_if(scene.items.begin(), scene.items.end(),
                               [](auto& i) { return i.renderer->Object().Name() == "Hidden"; });
    // A mesh name that is no built-in primitive leaves the type None and keeps the name.
    EXPECT_EQ(hidden->renderer->Primitive(), PrimitiveType::None);
    EXPECT_EQ(hidden->renderer->MeshName(), "Runner/Body");
}

TEST(RenderScene, ManyRenderersComingAndGoingStayAccounted) {
    render_test::RenderEngine t;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
        objects.push_back(t.engine.CreateObject("R" + std::to_string(i)));
        objects.back()->AddBehaviour<MeshRenderer>();
    }
    RenderSystem& render = t.engine.System<RenderSystem>();
    for (int i = 0; i < 50; i += 3)
        objects[size_t(i)]->SetActive(false);
    // Multiples of 3 went off, 17 in all; multiples of 6 come back, 9 of them, so 3, 9, ... 45
    // stay off. Those 9 have left and rejoined, which would show a renderer counted twice or lost.
    for (int i = 0; i < 50; i += 6)
        objects[size_t(i)]->SetActive(true);
    t.Frames(1);
    size_t expected = 0;
    for (auto* o : objects)
        expected += o->ActiveInHierarchy();
    const RenderScene& scene = render.Collect();
    EXPECT_EQ(scene.items.size(), expected);
    for (auto& item : scene.items)
        EXPECT_TRUE(item.renderer->Object().ActiveInHierarchy());
    // Templates never draw.
    EXPECT_EQ(std::count_if(scene.items.begin(), scene.items.end(),
                            [](auto& i) { return i.renderer->Object().IsTemplate(); }),
              0);
}

}  // namespace
