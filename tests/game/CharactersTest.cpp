// The six character templates as the shop, the colouring and the run use them: behaviours and tags,
// the colourable parts in their default colours, the camera's aim, the size, and the animation
// controller's states, transitions and clips played through the real Animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/Controller.h"
#include "game/runner/OnPlayerGod.h"
#include "game/runner/PlayerMoveVer3.h"
#include "platform/anim/Animator.h"
#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "tests/game/DefaultPalettes.h"
#include "tests/game/GameHarness.h"

using platform::SceneObject;
using testing_support::GameHarness;

namespace {

using testing_support::Palette;

// Checks the runner templates in two ways: as loaded, by reading their parts, references and
// controller, and as live copies, by playing a state and measuring the pose. The parameterised
// fixture starts the game in an empty scene, loads the template named by one palette, and spawns
// copies on request. The second fixture keeps a single spawned runner for clip timing and
// transitions. Motion tests share one order: play a state by name, step the game, then read
// transforms, since a pose is measured only after frames have run. The bounds helpers turn that
// pose into heights that can be compared with the road.
class Characters : public ::testing::TestWithParam<Palette> {
  protected:
    // A failed ASSERT here makes gtest skip the test body, which is why the tests use templ
    // without checking it again.
    void SetUp() override {
        testing_support::GameOptions options;
        options.assets = testing_support::RealResourcesWithScenes();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->Start("Empty"));
        templ = game->engine.GetResources().LoadTemplate(std::string("Players/") + GetParam().name);
        ASSERT_NE(templ, nullptr) << game->log.All();
    }
    // A copy on the road, as the game makes one.
    SceneObject* Spawn(glm::vec3 at = {1.4f, 0, 12}) {
        SceneObject* o = platform::Objects::Instantiate(*templ, at, glm::quat(1, 0, 0, 0));
        // One frame runs before the copy is handed back, so tests see it after its first update
        // and not straight after instantiation.
        game->Step();
        return o;
    }

    std::unique_ptr<GameHarness> game;
    SceneObject* templ = nullptr;
};

// Alpha is not compared. The text in `where` names the shape that failed, since one call site
// covers many shapes.
void ExpectColor(platform::Color got, platform::Color want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << where;
}

bool NameHas(const SceneObject* o, const char* word) {
    return o->Name().find(word) != std::string::npos;
}

// The world box around everything drawn below `root`; spheres by their true extent, since the corners
// of their box overstate a turned ellipsoid.
platform::Bounds DrawnBounds(SceneObject& root) {
    // Starts inside out, so the first shape replaces both corners. If nothing is drawn the box
    // stays inverted, with min at 1e9.
    platform::Bounds b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (auto* r : root.GetBehavioursInChildren<platform::MeshRenderer>()) {
        glm::mat4 m = r->Object().LocalToWorld();
        glm::vec3 centre = glm::vec3(m[3]);
        if (r->Primitive() == platform::PrimitiveType::Sphere) {
            glm::vec3 half;
            // The reach of a turned ellipsoid along a world axis is its radius, 0.5, times the
            // length of that row of the matrix. A sphere scaled (2, 1, 1) and turned 45 degrees
            // about z has the x row (1.41, -0.71, 0), of length 1.58, so it reaches 0.79; the
            // corners of its box would claim 1.06.
            for (int axis = 0; axis < 3; ++axis)
                half[axis] = 0.5f * glm::length(glm::vec3(m[0][axis], m[1][axis], m[2][axis]));
            b.min = glm::min(b.min, centre - half);
            b.max = glm::max(b.max, centre + half);
            continue;
        }
        const platform::MeshData& mesh = platform::Primitive(r->Primitive());
        // The three bits of i choose min or max on x, y and z: i = 5 takes max x, min y, max z.
        // All eight corners are needed because a rotation can make any of them the extreme one.
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                        i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                        i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
            glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
    }
    return b;
}

// Expects a "collider" child with a BoxCollider. It reads Bounds() and not the size field, so the
// result follows the box as it currently stands.
float ColliderHeight(SceneObject& runner) {
    return runner.FindChild("collider")->GetBehaviour<platform::BoxCollider>()->Bounds().Size().y;
}

}  // namespace

TEST_P(Characters, CarriesTheRunnerItsCompanionAndAnAnimatorButNoBody) {
    EXPECT_EQ(templ->Tag(), "Player");
    auto* move = templ->GetBehaviour<PlayerMoveVer3>();
    auto* god = templ->GetBehaviour<OnPlayerGod>();
    ASSERT_NE(move, nullptr);
    ASSERT_NE(god, nullptr);
    // The two behaviours refer to each other, and both directions are checked.
    EXPECT_EQ(move->OnPlayerGod(), god);
    EXPECT_EQ(god->_playerMoveVer3.Get(), move);
    EXPECT_FLOAT_EQ(move->speedMoveForvard, 10);
    EXPECT_FLOAT_EQ(move->stepDistance, 1.4f);
    // Lanes run from -1 to 1; with a step of 1.4 that puts them at x = -1.4, 0 and 1.4.
    EXPECT_EQ(move->maxLeftRoad, -1);
    EXPECT_EQ(move->maxRightRoad, 1);
    EXPECT_FLOAT_EQ(move->positionDamping, 4);
    EXPECT_FALSE(move->_god);
    auto* animator = templ->GetBehaviour<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_NE(animator->Controller(), nullptr);
    EXPECT_EQ(templ->GetBehaviourInChildren<platform::Rigidbody>(true), nullptr);

    SceneObject* collider = templ->FindChild("collider");
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->Tag(), "Player");
    auto* box = collider->GetBehaviour<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_NEAR(box->size.Get().x, 0.7f, 1e-4f);
    EXPECT_NEAR(box->size.Get().y, 1.6f, 1e-4f);
    // With a height of 1.6 and its centre at 0.8, the box spans 0 to 1.6, so its bottom is level
    // with the collider object's origin.
    EXPECT_NEAR(box->center.Get().y, 0.8f, 1e-4f);
}

TEST_P(Characters, ColourablePartsComeFirstInTheirDefaultColours) {
    const char* parts[] = {"body", "hair", "tail"};
    ASSERT_GE(templ->ChildCount(), 3u);
    // Position matters as well as name: child 0 must be the body, 1 the hair and 2 the tail.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(NameHas(templ->Child(i), parts[i])) << templ->Child(i)->Name();
        int named = 0;
        for (SceneObject* c : templ->Children())
            named += NameHas(c, parts[i]);
        // Names are matched by substring, so another direct child whose name merely contains
        // "hair", for instance, would also fail this.
        EXPECT_EQ(named, 1) << parts[i];
        auto renderers = templ->Child(i)->GetBehavioursInChildren<platform::MeshRenderer>(true);
        // Also keeps the colour loop below from passing on an empty list.
        EXPECT_GE(renderers.size(), 2u) << parts[i];
        // Hair and tail share one palette colour; only the body has its own.
        platform::Color want = i == 0 ? GetParam().body : GetParam().hairAndTail;
        for (auto* r : renderers)
            ExpectColor(r->GetColor(), want, r->Object().Path());
    }
    // Eyes and the other details keep their colours when the player recolours.
    auto* face = templ->FindChild("face");
    // The face has to be a group of its own with something drawn in it, apart from the three parts
    // checked above.
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->GetBehavioursInChildren<platform::MeshRenderer>(true).empty());
}

TEST_P(Characters, StandsOnItsRootAboutOneAndAHalfTallWithTheCameraAimAtChestHeight) {
    // Spawned at the origin, so world heights in the bounds are heights above the runner's root.
    SceneObject* runner = Spawn({0, 0, 0});
    platform::Bounds b = DrawnBounds(*runner);
    EXPECT_NEAR(b.min.y, 0, 0.05f);
    EXPECT_GT(b.max.y, 1.45f);
    EXPECT_LT(b.max.y, 1.8f);
    EXPECT_LT(b.Size().x, 1.1f);

    SceneObject* lookAt = runner->FindChild("LookAt");
    ASSERT_NE(lookAt, nullptr);
    EXPECT_NEAR(lookAt->LocalPosition().y, 1.2f, 0.1f);
    EXPECT_GT(lookAt->LocalPosition().z, 0);
    EXPECT_TRUE(game->Errors().empty()) << game->log.All();
    // Searches the whole log text in addition to the error list, so a line with this phrase fails
    // the test even if it was not counted as an error.
    EXPECT_EQ(game->log.All().find("no child"), std::string::npos) << game->log.All();
}

TEST_P(Characters, ACopyAimsAtItsOwnPositionAndCompanions) {
    SceneObject* runner = Spawn();
    auto* move = runner->GetBehaviour<PlayerMoveVer3>();
    // The copy stands at x = 1.4, yet its wanted x is 0: only z = 12 is carried over from where it
    // was placed.
    EXPECT_EQ(move->wantedPosition, glm::vec3(0, 0, 12));
    EXPECT_EQ(move->OnPlayerGod(), runner->GetBehaviour<OnPlayerGod>());
    // References inside the template must point within the copy after instantiation. If they still
    // led to the template, the copy would work with the template's companion.
    EXPECT_EQ(runner->GetBehaviour<OnPlayerGod>()->_playerMoveVer3.Get(), move);
    EXPECT_EQ(move->animator.Get(), runner->GetBehaviour<platform::Animator>());
    EXPECT_EQ(move->animator->GetInteger("state"), 0);
    EXPECT_FALSE(move->controller);  // this scene has no game controller
    EXPECT_EQ(move->animator->CurrentStateName(), "Idle");
}

TEST_P(Characters, RollingShrinksTheColliderBelowOneAndThenRunsOnWhole) {
    SceneObject* runner = Spawn();
    auto* animator = runner->GetBehaviour<platform::Animator>();
    EXPECT_NEAR(ColliderHeight(*runner), 1.6f, 1e-3f);
    animator->Play("Roll");
    // Skips the first moments of the roll, so the frames measured below start with the runner
    // already curled.
    game->StepSeconds(0.1f);
    // Tumbling, the curled runner stays under what it rolls below and above the road.
    float top = 0, bottom = 1;
    // Extremes are gathered over 40 frames, about 0.67 s at 60 frames a second, so a single frame
    // that pokes out is enough to fail the checks after the loop.
    for (int frame = 0; frame < 40; ++frame) {
        EXPECT_LT(ColliderHeight(*runner), 1.0f);
        // The box has to shrink from the top down: its bottom stays on the road while its height
        // is below 1.
        EXPECT_NEAR(runner->FindChild("collider")->GetBehaviour<platform::BoxCollider>()->Bounds().min.y, 0,
                    1e-3f);
        platform::Bounds drawn = DrawnBounds(*runner);
        top = std::max(top, drawn.max.y);
        bottom = std::min(bottom, drawn.min.y);
        game->Step();
    }
    EXPECT_LT(top, 1.0f);
    EXPECT_GT(bottom, -0.08f);
    // Brings the total to just over a second since Play, by which time the roll has handed over to
    // Run and the full collider height is back.
    game->StepSeconds(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_NEAR(ColliderHeight(*runner), 1.6f, 1e-3f);
}

TEST_P(Characters, TheRunCycleSwingsLegsAndArmsInOpposition) {
    SceneObject* runner = Spawn();
    auto* animator = runner->GetBehaviour<platform::Animator>();
    SceneObject* legL = runner->FindChild("body/legL");
    SceneObject* armL = runner->FindChild("body/armL");
    ASSERT_NE(legL, nullptr);
    ASSERT_NE(armL, nullptr);
    animator->Play("Run");
    game->StepSeconds(0.125f);
    glm::vec3 legA = legL->LocalEulerAngles(), armA = armL->LocalEulerAngles();
    // Read at the same instant as legA, before the next step; the last check compares the two legs
    // at one moment.
    glm::vec3 legOther = runner->FindChild("body/legR")->LocalEulerAngles();
    game->StepSeconds(0.25f);
    glm::vec3 legB = legL->LocalEulerAngles(), armB = armL->LocalEulerAngles();
    // Compares where the limb points, by turning a downward unit vector, because different Euler
    // angles can describe the same rotation. A gap of 0.5 between unit vectors is a turn of about
    // 29 degrees.
    EXPECT_GT(glm::length(glm::quat(glm::radians(legA)) * glm::vec3(0, -1, 0) -
                          glm::quat(glm::radians(legB)) * glm::vec3(0, -1, 0)),
              0.5f);
    EXPECT_GT(glm::length(glm::quat(glm::radians(armA)) * glm::vec3(0, -1, 0) -
                          glm::quat(glm::radians(armB)) * glm::vec3(0, -1, 0)),
              0.5f);
    // Half a stride apart, the two legs point different ways.
    EXPECT_GT(glm::length(glm::quat(glm::radians(legA)) * glm::vec3(0, -1, 0) -
                          glm::quat(glm::radians(legOther)) * glm::vec3(0, -1, 0)),
              0.5f);
}

// Each test name ends in the palette's name, such as player0. gtest needs these suffixes unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SixRunners, Characters, ::testing::ValuesIn(testing_support::kDefaultPalettes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Holds one spawned player2 for the timing tests. Only the first test below goes through every
// palette, checking that each controller has the same states and parameters.
class RunnerAnimation : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_support::GameOptions options;
        options.assets = testing_support::RealResourcesWithScenes();
        game = std::make_unique<GameHarness>(options);
        ASSERT_TRUE(game->Start("Empty"));
        SceneObject* t = game->engine.GetResources().LoadTemplate("Players/player2");
        ASSERT_NE(t, nullptr);
        runner = platform::Objects::Instantiate(*t);
        game->Step();
        animator = runner->GetBehaviour<platform::Animator>();
    }
    std::unique_ptr<GameHarness> game;
    SceneObject* runner = nullptr;
    platform::Animator* animator = nullptr;
};

}  // namespace

TEST_F(RunnerAnimation, EveryCharacterOffersTheStatesAndParametersTheGameUses) {
    const char* states[] = {"Run",  "JumpLoop",        "JumpStart", "JumpEnd", "JumpLeft", "JumpRight",
                            "Roll", "standUpFromBack", "burrowUp",  "Idle",    "Fall"};
    for (const Palette& p : testing_support::kDefaultPalettes) {
        SceneObject* t = game->engine.GetResources().LoadTemplate(std::string("Players/") + p.name);
        ASSERT_NE(t, nullptr) << p.name;
        const platform::AnimController* c = t->GetBehaviour<platform::Animator>()->Controller();
        ASSERT_NE(c, nullptr) << p.name;
        // Must stop the test here, since layer 0 is indexed below.
        ASSERT_FALSE(c->layers.empty());
        for (const char* s : states)
            EXPECT_NE(c->FindState(0, s), platform::AnimController::npos) << p.name << " " << s;
        EXPECT_EQ(c->layers[0].states[c->layers[0].defaultState].name, "Idle");
        struct {
            const char* name;
            platform::AnimParamType type;
        } params[] = {{"state", platform::AnimParamType::Int},
                      {"dead", platform::AnimParamType::Trigger},
                      {"run", platform::AnimParamType::Bool}};
        for (auto& want : params) {
            size_t i = c->FindParameter(want.name);
            // An ASSERT, because npos would be used as an index on the next line.
            ASSERT_NE(i, platform::AnimController::npos) << want.name;
            EXPECT_EQ(c->parameters[i].type, want.type) << want.name;
        }
    }
}

TEST_F(RunnerAnimation, OneShotClipsHandBackToTheirLoops) {
    struct Case {
        const char* play;
        bool run;
        float seconds;
        const char* then;
    } cases[] = {
        {"JumpStart", false, 0.4f, "JumpLoop"},
        {"JumpEnd", false, 0.4f, "Run"},
        {"JumpLeft", false, 0.5f, "Run"},
        {"JumpRight", false, 0.5f, "Run"},
        {"Roll", false, 1.0f, "Run"},
        {"burrowUp", false, 1.0f, "Idle"},
        {"standUpFromBack", false, 1.6f, "Idle"},
        {"standUpFromBack", true, 1.6f, "Run"},
    };
    // All rows share one animator, so "run" is set afresh before each Play; otherwise a row would
    // inherit the previous value. The two standUpFromBack rows differ only in that flag, which
    // decides between Idle and Run at the end.
    for (const Case& c : cases) {
        animator->SetBool("run", c.run);
        animator->Play(c.play);
        game->StepSeconds(c.seconds);
        EXPECT_EQ(animator->CurrentStateName(), c.then) << c.play << " run=" << c.run;
    }
    // The loops stay put.
    for (const char* loop : {"Run", "JumpLoop"}) {
        // The last row above left "run" set, so the loops are held for two seconds with it true.
        animator->Play(loop);
        game->StepSeconds(2);
        EXPECT_EQ(animator->CurrentStateName(), loop);
    }
}

TEST_F(RunnerAnimation, DeathFallsAndStaysDownUntilTheStandUpReturnsToTheRun) {
    animator->SetBool("run", true);
    animator->Play("Run");
    game->Step();
    animator->SetTrigger("dead");
    // Cleared in the same frame as the trigger, so the fall is tested with "run" off, and one step
    // must be enough to enter Fall.
    animator->SetBool("run", false);
    game->Step();
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    game->StepSeconds(3);
    EXPECT_EQ(animator->CurrentStateName(), "Fall");
    // Lying down: the head is near the ground.
    EXPECT_LT(DrawnBounds(*runner).max.y, 0.9f);

    // The continue: stand up, then running resumes once the routine sets "run" after 1.5 s.
    animator->Play("standUpFromBack");
    game->StepSeconds(1.5f);
    // "run" has been false since the death, so the stand-up must not have reached Run by itself.
    // Setting the flag then has to take effect within a single frame.
    EXPECT_NE(animator->CurrentStateName(), "Run");
    animator->SetBool("run", true);
    game->Step();
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_GT(DrawnBounds(*runner).max.y, 1.4f);
}

TEST_F(RunnerAnimation, IdleBreathesAndLaneChangesLeanIntoTheTurn) {
    SceneObject* torso = runner->FindChild("body/torso");
    // A copy of the scale taken before Idle is replayed, so the later reading has something fixed
    // to be compared with.
    glm::vec3 rest = torso->LocalScale();
    animator->Play("Idle");
    game->StepSeconds(1.0f);
    EXPECT_GT(torso->LocalScale().y, rest.y + 0.01f);

    SceneObject* head = runner->FindChild("body/head");
    // Measured from the runner's root, so a sideways move of the whole runner does not count as a
    // lean.
    auto headX = [&] { return head->Position().x - runner->Position().x; };
    animator->Play("JumpLeft");
    // Well inside the jump, which the table above allows 0.5 s to finish. The right jump then
    // starts straight from the left lean, so the head must cross from below -0.1 to above 0.1 in
    // 0.12 s.
    game->StepSeconds(0.12f);
    EXPECT_LT(headX(), -0.1f);
    animator->Play("JumpRight");
    game->StepSeconds(0.12f);
    EXPECT_GT(headX(), 0.1f);
}
