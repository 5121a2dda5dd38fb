#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include "RenderTestEngine.h"

#include "platform/render/PrimitiveMesh.h"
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

// How far the drawn surface of a box strays from the bent surface: drawn edges are straight chords
// between bent vertices, so compare each edge's midpoint with where the bend puts it.
float WorstChordError(const MeshData& mesh, const glm::mat4& world, const BendParams& bend) {
    float worst = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            glm::vec3 a = world * glm::vec4(mesh.positions[mesh.indices[t + size_t(k)]], 1);
            glm::vec3 b = world * glm::vec4(mesh.positions[mesh.indices[t + size_t((k + 1) % 3)]], 1);
            glm::vec3 drawn = (BendPoint(bend, a) + BendPoint(bend, b)) * 0.5f;
            worst = std::max(worst, glm::distance(drawn, BendPoint(bend, (a + b) * 0.5f)));
        }
    return worst;
}

TEST(WorldBend, LongBoxesAreCutSoTheyFollowTheCurve) {
    // The strongest bend the game drives: -5 sideways and 6 up, at 0.0004 per unit.
    BendParams bend{true, {0, 0, 0}, -0.002f, 0.0024f};
    struct Case {
        const char* what;
        glm::mat4 world;
        glm::ivec3 cells;
    };
    const glm::mat4 one(1);
    const Case cases[] = {
        {"road surface, 60 long, just ahead",
         glm::scale(glm::translate(one, {0, -0.05f, 30}), {4.8f, 0.1f, 60}),
         {1, 1, 16}},
        {"verge far ahead", glm::scale(glm::translate(one, {13.7f, 0, 90}), {22, 0.1f, 60}), {1, 1, 16}},
        {"a long box turned across the road runs along z by its local x",
         glm::scale(glm::rotate(glm::translate(one, {0, 0, 40}), glm::half_pi<float>(), {0, 1, 0}),
                    {60, 1, 1}),
         {16, 1, 1}},
        {"lane dash", glm::scale(glm::translate(one, {0.7f, 0, 57.5f}), {0.1f, 0.02f, 2.2f}), {1, 1, 1}},
        {"bus", glm::scale(glm::translate(one, {0, 1.2f, 45}), {1.2f, 2.4f, 5}), {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::ivec3 cells = BendCells(c.world);
        EXPECT_EQ(cells, c.cells);
        EXPECT_LT(WorstChordError(BuildBox(cells), c.world, bend), 0.02f);
    }
    // Uncut, the 60-unit road sags by metres between its ends: the kink this avoids.
    EXPECT_GT(WorstChordError(Primitive(PrimitiveType::Box), cases[0].world, bend), 1.0f);
    // However long, the cells stop at the cap.
    EXPECT_EQ(BendCells(glm::scale(one, {1, 1, 10000})), glm::ivec3(1, 1, kMaxBendCells));
}

}  // namespace
