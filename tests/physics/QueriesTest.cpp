// Rays against planes, world bounds of colliders, ray and sphere queries, and the broad-phase grid.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/physics/Physics.h"
#include "platform/physics/Plane.h"
#include "platform/physics/SpatialGrid.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

// Each row gives a plane, a ray, and the result and distance to expect. The distance is compared
// for misses too: a ray parallel to the plane must report 0, and one pointing away reports how far
// back the plane lies, as a negative number.
TEST(Plane, RaycastTable) {
    struct Case {
        const char* what;
        Plane plane;
        Ray ray;
        bool hits;
        float distance;
    };
    const Plane ground({0, 1, 0}, 0.0f);
    // Distances are in world units whatever the length of the direction. The slanted ray drops 3
    // for every 5 travelled, so from height 3 it meets the ground at 5, not at 1. A plane's offset
    // belongs to the normal as given: 2y - 4 = 0 puts that plane at y = 2.
    const Case cases[] = {
        {"straight down", ground, Ray({0, 5, 0}, {0, -1, 0}), true, 5},
        {"direction need not be unit", ground, Ray({0, 5, 0}, {0, -10, 0}), true, 5},
        {"slanted", ground, Ray({0, 3, 0}, {0, -3, 4}), true, 5},
        {"from below, through the back", ground, Ray({1, -2, 1}, {0, 1, 0}), true, 2},
        {"parallel above", ground, Ray({0, 1, 0}, {1, 0, 0}), false, 0},
        {"parallel within", ground, Ray({0, 0, 0}, {0, 0, 1}), false, 0},
        {"behind the origin", ground, Ray({0, 5, 0}, {0, 1, 0}), false, -5},
        {"starting on it", ground, Ray({2, 0, 2}, {0, -1, 1}), true, 0},
        {"through a point", Plane({0, 0, 1}, glm::vec3(0, 0, 10)), Ray({0, 0, 0}, {0, 0, 1}), true, 10},
        {"normal not unit", Plane({0, 2, 0}, -4.0f), Ray({0, 0, 0}, {0, 1, 0}), true, 2},
        {"from three points", Plane::FromPoints({0, 1, 0}, {0, 1, 1}, {1, 1, 0}), Ray({5, 4, 5}, {0, -1, 0}),
         true, 3},
        {"zero direction", ground, Ray({0, 1, 0}, {0, 0, 0}), false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 123, so a Raycast that leaves the distance unwritten on a miss fails here
        // as well.
        float distance = 123;
        EXPECT_EQ(c.plane.Raycast(c.ray, distance), c.hits) << c.what;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.what;
        // After a parallel miss the distance of 0 is just the ray's origin, which need not lie on
        // the plane, so only hits are checked this way.
        if (c.hits) {
            EXPECT_NEAR(c.plane.DistanceToPoint(c.ray.Point(distance)), 0, 1e-5f) << c.what;
        }
    }
}

// The same parent, child and box go through every stage, so each block starts from the scales and
// turns the one before it left behind.
TEST(Bounds, FollowPositionLossyScaleRotationAndParents) {
    PhysicsTest t;
    SceneObject* parent = t.Object("Section", {10, 0, 100});
    parent->SetLocalScale({2, 1, 1});
    SceneObject* child = t.Object("Obstacle", {0, 0, 0}, parent);
    child->SetLocalPosition({1, 2, 3});
    BoxCollider* box = t.Box(child, {1, 2, 4});
    box->center = {0.5f, 0, 0};
    Bounds b = box->Bounds();
    // Along x the child's 1 and the box's offset of 0.5 add up to 1.5, which the parent's scale
    // doubles to 3 before its own 10 is added: 13.
    EXPECT_EQ(b.Center(), glm::vec3(10 + 2 * 1.5f, 2, 103)) << "centre offset scaled with the object";
    EXPECT_EQ(b.Size(), glm::vec3(2, 2, 4));

    child->SetLocalEulerAngles({0, 90, 0});
    b = box->Bounds();
    EXPECT_NEAR(b.Size().x, 8, 1e-4f)
        << "a quarter turn: the long side now lies across, still scaled by the parent";
    EXPECT_NEAR(b.Size().z, 1, 1e-4f);
    child->SetLocalEulerAngles({0, 45, 0});
    parent->SetLocalScale({1, 1, 1});
    b = box->Bounds();
    // Turned by 45 degrees, both sides of the box reach along x and z by cos 45 of their length:
    // (1 + 4) * 0.707, about 3.54.
    const float side = (1 + 4) * std::sqrt(0.5f);
    EXPECT_NEAR(b.Size().x, side, 1e-4f) << "the box around a rotated box";
    EXPECT_NEAR(b.Size().z, side, 1e-4f);
    EXPECT_NEAR(b.Size().y, 2, 1e-4f);

    // Any turn under any scaled parent: the box around the eight transformed corners.
    parent->SetLocalScale({1.5f, 0.5f, 2});
    // An uneven parent scale over a turned child shears the box, so its size and a single rotation
    // no longer describe it. That is why the expected bounds come from transformed corners.
    parent->SetLocalEulerAngles({0, 20, 0});
    for (glm::vec3 euler : {glm::vec3(30, 45, 0), glm::vec3(10, -70, 35), glm::vec3(90, 0, 90)}) {
        child->SetLocalEulerAngles(euler);
        // The bounds start inside out, so the first corner sets both min and max.
        Bounds expected{glm::vec3(1e9f), glm::vec3(-1e9f)};
        // The three low bits of the corner number choose the side on x, y and z: corner 5, binary
        // 101, is +x, -y, +z.
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 local =
                box->center +
                box->size * 0.5f * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            glm::vec3 world = child->TransformPoint(local);
            expected.min = glm::min(expected.min, world);
            expected.max = glm::max(expected.max, world);
        }
        b = box->Bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], expected.min[axis], 1e-4f)
                << euler.x << "," << euler.y << "," << euler.z;
            EXPECT_NEAR(b.max[axis], expected.max[axis], 1e-4f)
                << euler.x << "," << euler.y << "," << euler.z;
        }
    }

    SceneObject* coin = t.Object("Coin", {0, 1, 0});
    coin->SetLocalScale({1, 3, 0.5f});
    SphereCollider* sphere = t.Sphere(coin, 0.5f, true);
    EXPECT_EQ(sphere->Bounds().Size(), glm::vec3(3, 3, 3)) << "a sphere grows with the largest scale";
    // The coin has neither a body nor a parent to take one from.
    EXPECT_EQ(sphere->AttachedBody(), nullptr);
    // The body arrives after the box was made, so a link settled once at the collider's creation
    // would not pass.
    Rigidbody* body = t.Body(parent, true);
    EXPECT_EQ(box->AttachedBody(), body) << "the body of the nearest parent";
}

// The boxes stand at z = 0, 3, 6, 9 and 12, each reaching 0.5 to either side, with a trigger coin
// among them. Queries are made after a step, after a move with no step, and after destruction.
TEST(Physics, OverlapSphereFindsWhatIsThereNow) {
    PhysicsTest t;
    for (int i = 0; i < 5; ++i) {
        SceneObject* o = t.Object("Obstacle" + std::to_string(i), {0, 0.5f, float(i) * 3});
        o->SetTag("Obstacle");
        t.Box(o, {1, 1, 1});
    }
    SceneObject* coin = t.Object("Coin", {0.5f, 0.5f, 1});
    t.Sphere(coin, 0.25f, true);
    Objects::Find("Obstacle1")->SetActive(false);
    t.Steps(1);

    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->Object().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    // From z = 3 the near faces of Obstacle0 and Obstacle2, at 0.5 and 5.5, are exactly 2.5 away,
    // so this pins the inclusive edge. Obstacle1, at the very centre, is switched off.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 3}, 2.5f)), (Names{"Coin", "Obstacle0", "Obstacle2"}))
        << "touching counts; inactive ones are not there";
    // The last argument leaves out triggers, and the coin is the only one.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 3}, 2.5f, false)), (Names{"Obstacle0", "Obstacle2"}));

    Objects::Find("Obstacle4")->SetPosition({0, 0.5f, 4});
    // The inactive Obstacle1 ends at z = 3.5, within 0.6 of this centre, so it would show up here
    // if switching it off had not removed it.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0.5f, 4}, 0.6f)), (Names{"Obstacle4"}))
        << "a collider moved since the last step is found where it is";

    // Clearing: destroy whatever the sphere finds; the world lets go of them at once.
    for (Collider* c : Physics::OverlapSphere({0, 0.5f, 2}, 10, false))
        t.engine.Destroy(&c->Object());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.5f, 2}, 10, false).empty());
    // Only the coin is counted: the four active boxes are destroyed, and the inactive one does not
    // count.
    EXPECT_EQ(t.world.ColliderCount(), 1u);
    t.Steps(1);
}

// Along z the trigger Ghost begins at 4, the solid Near at 9 and the sphere Far at 19. They are
// created out of that order, so the nearest hit cannot come from creation order.
TEST(Physics, RaycastHitsTheNearestCollider) {
    PhysicsTest t;
    SceneObject* near = t.Object("Near", {0, 0, 10});
    t.Box(near, {2, 2, 2});
    SceneObject* far = t.Object("Far", {0, 0, 20});
    t.Sphere(far, 1);
    SceneObject* ghost = t.Object("Ghost", {0, 0, 5});
    t.Box(ghost, {2, 2, 2}, true);
    t.Body(far, true);

    RaycastHit hit;
    // Without a last argument triggers are hit too, so Ghost wins; passing false below lets the
    // ray through to Near.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Ghost");
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit, false));
    EXPECT_EQ(hit.collider->Object().Name(), "Near");
    EXPECT_NEAR(hit.distance, 9, 1e-5f);
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(hit.point, glm::vec3(0, 0, 9));
    EXPECT_EQ(hit.body, nullptr);

    // Starting at z = 15 leaves Near behind, its back face being at 11, and Far's surface 4 ahead.
    // The range of 3.9 further down stops just short of it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 15}, {0, 0, 1}), 100, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Far");
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    EXPECT_NE(hit.body, nullptr);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 15}, {0, 0, 1}), 3.9f, hit)) << "beyond the given distance";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 15}, {0, 1, 0}), 100, hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 25}, {0, 0, 1}), 100, hit)) << "everything is behind";
}

// Rays through a crowded world against a look at every collider, as the world goes through its states:
// nothing stepped yet, settled in the grids, moved since the step, moved and stepped (off the static
// grid until it is built again), under a moving body, and destroyed.
TEST(Physics, RaycastAgreesWithALookAtEveryCollider) {
    PhysicsTest t;
    // A fixed seed repeats the same world and rays on each run of a build, so a ray number in a
    // failure message can be looked up again.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-40, 40), size(0.1f, 5), unit(-1, 1);
    std::vector<Collider*> colliders;
    SceneObject* carrier = t.Object("Carrier", {0, 0, 0});
    t.Body(carrier, true, false);
    for (int i = 0; i < 500; ++i) {
        // Every 25th collider hangs under the carrier, so one move of the carrier shifts twenty of
        // them without touching their own transforms.
        SceneObject* parent = i % 25 == 0 ? carrier : nullptr;
        SceneObject* o = t.Object("Thing" + std::to_string(i),
                                  {place(random), place(random) * 0.2f, place(random)}, parent);
        // Spheres and boxes are mixed, with triggers among both. Some boxes are 300 long, far
        // beyond the 80 units over which centres are scattered, to cover shapes that span the
        // whole area.
        if (i % 3 == 0)
            colliders.push_back(t.Sphere(o, size(random) * 0.5f, i % 2 == 0));
        else
            colliders.push_back(
                t.Box(o, {size(random), size(random), i % 50 == 1 ? 300 : size(random)}, i % 7 == 0));
    }
    // The slow answer comes from testing each collider in turn, the other from Physics::Raycast,
    // and the two must agree. The lambda reads the colliders by reference, so it sees the list as
    // it stands at each call.
    auto check = [&](const char* state) {
        for (int r = 0; r < 300; ++r) {
            // Every third along an axis, as most rays of a runner are.
            const glm::vec3 axes[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
            Ray ray(
                {place(random), place(random) * 0.2f, place(random)},
                r % 3 == 0 ? axes[r / 3 % 6] : glm::vec3(unit(random), unit(random) * 0.3f, unit(random)));
            // Every 40th ray has no limit; the rest reach between 5 and 65, so some colliders lie
            // beyond the range.
            const float range =
                r % 40 == 0 ? std::numeric_limits<float>::infinity() : 5 + 60 * std::abs(unit(random));
            const bool triggers = r % 2 == 0;
            Collider* nearest = nullptr;
            float best = range;
            for (Collider* c : colliders) {
                float distance;
                glm::vec3 normal;
                if (c->isTrigger && !triggers) continue;
                // The best distance so far serves as the range for the next shape. The test for no
                // nearest yet accepts a first hit exactly at the full range, which the strict
                // comparison would drop. Distance is read only once RayHit has returned true.
                if (RayHit(c->Shape(), ray, best, distance, normal) && (!nearest || distance < best)) {
                    nearest = c;
                    best = distance;
                }
            }
            RaycastHit hit;
            const bool found = Physics::Raycast(ray, range, hit, triggers);
            // A failed ASSERT leaves only this lambda, so the states after it are still checked.
            ASSERT_EQ(found, nearest != nullptr) << state << ", ray " << r;
            if (!found) continue;
            EXPECT_EQ(hit.collider, nearest) << state << ", ray " << r;
            EXPECT_FLOAT_EQ(hit.distance, best) << state << ", ray " << r;
        }
    };
    check("before the first step");
    t.Steps(1);
    check("after a step");
    // Index 100 is in this series and also under the carrier, so it is moved both by itself and
    // through its parent.
    for (size_t i = 1; i < colliders.size(); i += 9)
        colliders[i]->Object().Translate({unit(random) * 8, 0, unit(random) * 8});
    carrier->Translate({3, 0, 5});
    check("moved since the step");
    t.Steps(1);
    check("moved and stepped");
    for (size_t i = 4; i < colliders.size(); i += 11)
        t.engine.Destroy(&colliders[i]->Object());
    // Destroyed colliders must leave the list before the next step, while their objects can still
    // be asked; later these pointers would be stale.
    std::erase_if(colliders, [](Collider* c) { return c->Object().IsDestroyed(); });
    check("destroyed in this frame");
    t.Steps(1);
    check("destroyed and freed");
}

// The grid may return boxes that do not overlap the query, but must never miss one that does.
// Boxes are added first, then Build is called, then queries run.
TEST(SpatialGrid, QueriesFindEveryOverlappingBox) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-60, 60), extent(0.05f, 6);
    std::vector<Bounds> boxes;
    SpatialGrid grid(3);
    for (uint32_t i = 0; i < 600; ++i) {
        glm::vec3 c(place(random), place(random) * 0.1f, place(random));
        glm::vec3 e(extent(random), extent(random), extent(random));
        if (i % 100 == 0) e.z = 200;  // a few too big for the grid's cells
        boxes.push_back(Bounds::FromCenterExtents(c, e));
        // The id is the box's index, which lets the query callback mark seen[id] directly.
        grid.Add(i, grid.CellsOf(boxes.back()));
    }
    grid.Build();
    for (int q = 0; q < 200; ++q) {
        glm::vec3 c(place(random), place(random) * 0.1f, place(random));
        // Every 50th query is twenty times larger, with half sides up to 120, enough to cover the
        // whole area.
        Bounds query = Bounds::FromCenterExtents(c, glm::vec3(extent(random)) * (q % 50 == 0 ? 20.0f : 1.0f));
        std::vector<bool> seen(boxes.size(), false);
        // Marking a flag makes it harmless for a box in several cells to be reported more than
        // once.
        grid.Query(grid.CellsOf(query), [&](uint32_t id) { seen[id] = true; });
        for (uint32_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].Intersects(query)) {
                ASSERT_TRUE(seen[i]) << "query " << q << " missed box " << i;
            }
    }
}
