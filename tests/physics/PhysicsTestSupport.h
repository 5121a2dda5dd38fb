// An engine over the physics fixtures, builders for bodies and colliders, and a behaviour that writes
// every contact and trigger entry it hears into a journal ("Runner<-Coin").
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace physics_test {

// One journal is shared by all the test files of a program and outlives each test, so it has to be
// emptied when a new test starts.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The whole line must match, so "Runner<-Coin" does not count "Runner<-CoinA".
inline int Count(const std::string& line) {
    return int(std::count(Journal().begin(), Journal().end(), line));
}

inline int CountStartingWith(const std::string& prefix) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    return int(std::count_if(Journal().begin(), Journal().end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// Hears contacts; optionally destroys something when it does.
class ContactLog : public platform::Behaviour {
  public:
    enum Reaction { None, DestroyOther, DestroySelf, DestroyAllCoins };
    Reaction reaction = None;
    int collisions = 0, triggers = 0;
    // Only collisions overwrite this; trigger entries leave it as it was.
    platform::Collision last;

    void OnCollision(const platform::Collision& c) override {
        ++collisions;
        // The collision is stored before Heard runs, because the reaction there may destroy this
        // object.
        last = c;
        Heard(c.object);
    }
    void OnTriggerEntry(platform::Collider& other) override {
        ++triggers;
        Heard(&other.Object());
    }

  private:
    void Heard(platform::SceneObject* other) {
        // The line is written before the reaction, while both objects still exist to give their
        // names.
        Journal().push_back(Object().Name() + "<-" + other->Name());
        auto& engine = Object().GetEngine();
        switch (reaction) {
            case None:
                break;
            case DestroyOther:
                engine.Destroy(other);
                break;
            case DestroySelf:
                engine.Destroy(&Object());
                break;
            case DestroyAllCoins:
                for (auto* coin : platform::Objects::FindAllByNamePart("Coin", false))
                    engine.Destroy(coin);
                break;
        }
    }
};

inline void RegisterContactLog() {
    platform::TypeRegistry::Register<ContactLog>("ContactLog");
}

// One frame of 0.02 s is exactly one physics step.
struct PhysicsTest : testing_support::TestEngine {
    PhysicsTest()
        : TestEngine({.assets = PHYSICS_FIXTURES_DIR,
                      .modules = {platform::RegisterPhysicsTypes, RegisterContactLog},
                      .prepare = [] { Journal().clear(); },
                      .frameTime = 0.02f}),
          world(engine.System<platform::PhysicsWorld>()) {}

    void Steps(int n) { Step(n); }
    void Seconds(float s) { StepSeconds(s); }

    platform::SceneObject* Object(const std::string& name, glm::vec3 position,
                                  platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = engine.CreateObject(name, parent);
        o->SetPosition(position);
        return o;
    }
    // The settings follow the creation, but no step runs in between, so the first step already
    // sees the final size and trigger flag.
    platform::BoxCollider* Box(platform::SceneObject* o, glm::vec3 size, bool trigger = false) {
        auto* c = o->AddBehaviour<platform::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    platform::SphereCollider* Sphere(platform::SceneObject* o, float radius, bool trigger = false) {
        auto* c = o->AddBehaviour<platform::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // By default the body is dynamic and falls. Tests without a ground switch gravity off or make
    // it kinematic.
    platform::Rigidbody* Body(platform::SceneObject* o, bool kinematic = false, bool gravity = true) {
        auto* b = o->AddBehaviour<platform::Rigidbody>();
        b->isKinematic = kinematic;
        b->useGravity = gravity;
        return b;
    }
    // Each call adds another listener, so an object logged twice writes each entry twice.
    ContactLog* Log(platform::SceneObject* o, ContactLog::Reaction reaction = ContactLog::None) {
        auto* l = o->AddBehaviour<ContactLog>();
        l->reaction = reaction;
        return l;
    }
    // A static box of `size` whose top face is at y = top.
    platform::SceneObject* Ground(float top = 0, glm::vec3 size = {20, 1, 200}, glm::vec3 at = {0, 0, 0}) {
        // The height comes from `top` alone and at.y is ignored. The defaults put the centre at 0
        // - 0.5 = -0.5.
        auto* g = Object("Ground", {at.x, top - size.y / 2, at.z});
        g->SetTag("Terrain");
        Box(g, size);
        return g;
    }

    platform::PhysicsWorld& world;
};

}  // namespace physics_test
