#include <gtest/gtest.h>

#include "RenderTestEngine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WorldBend.h"

using namespace platform;

namespace {

struct BendCase {
    glm::vec3 point;
    glm::vec3 expected;
};

TEST(WorldBend, DisplacesBySquaredDistanceAheadOfThePivot) {
    render_test::RenderEngine t;
    SceneObject* runner = t.engine.CreateObject("Runner");
    runner->SetPosition({1, 0, 100});
    auto* bend = t.engine.CreateObject("Bend")->AddBehaviour<WorldBend>();
    bend->pivot = runner;
    bend->sidewaysAmount = -0.005f;
    bend->verticalAmount = 0.002f;

    const BendCase cases[] = {
        {{1, 0, 100}, {1, 0, 100}},              // the pivot itself stays
        {{7, 3, 100}, {7, 3, 100}},              // so does anything level with it
        {{0, 0, 110}, {-0.5f, 0.2f, 110}},       // d = 10
        {{2, 1, 150}, {2 - 12.5f, 1 + 5, 150}},  // d = 50
        {{0, 0, 90}, {-0.5f, 0.2f, 90}},         // behind, the same by symmetry
    };
    for (auto& c : cases) {
        glm::vec3 got = bend->BendPoint(c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
        EXPECT_FLOAT_EQ(got.z, c.expected.z);
    }

    // The bend follows its pivot.
    runner->SetPosition({1, 0, 140});
    EXPECT_NEAR(bend->BendPoint({2, 1, 150}).x, 2 - 0.5f, 1e-4f);

    // Switched off, nothing moves; the scene's bend says so too.
    EXPECT_TRUE(t.engine.System<RenderSystem>().Collect().bend.enabled);
    bend->SetEnabled(false);
    EXPECT_EQ(bend->BendPoint({2, 1, 150}), glm::vec3(2, 1, 150));
    EXPECT_FALSE(t.engine.System<RenderSystem>().Collect().bend.enabled);
}

TEST(WorldBend, FixedPivotWhenNoObjectAndGoneWithItsObject) {
    render_test::RenderEngine t;
    SceneObject* holder = t.engine.CreateObject("Bend");
    auto* bend = holder->AddBehaviour<WorldBend>();
    bend->pivotPosition = {0, 0, 20};
    bend->verticalAmount = 0.01f;
    EXPECT_NEAR(bend->BendPoint({0, 0, 30}).y, 1, 1e-5f);
    EXPECT_EQ(WorldBend::Active(), bend);

    const BendParams& params = t.engine.System<RenderSystem>().Collect().bend;
    EXPECT_EQ(params.pivot, glm::vec3(0, 0, 20));
    EXPECT_FLOAT_EQ(params.verticalAmount, 0.01f);
    EXPECT_NEAR(BendPoint(params, {0, 0, 30}).y, 1, 1e-5f);

    t.engine.Destroy(holder);
    EXPECT_EQ(WorldBend::Active(), nullptr);
    EXPECT_FALSE(t.engine.System<RenderSystem>().Collect().bend.enabled);
}

}  // namespace
