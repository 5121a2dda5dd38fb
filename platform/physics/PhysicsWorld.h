// The physics world of one engine (engine.System<PhysicsWorld>()): each physics step moves dynamic
// bodies by gravity and velocity, pushes them out of solid colliders, and notes which collider pairs
// started touching; the callbacks run after the step. Static colliders are never tested against each
// other. A step works on the bodies' colliders and on the static ones that changed, which tell the world
// themselves: a static collider that stays put costs nothing. Static colliders sit in a grid built now
// and then; ones that moved or arrived since, or keep moving, wait in a small grid built every step with
// the bodies'.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/ContactMemory.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/SpatialGrid.h"

namespace platform {

class Collider;
class Engine;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
  public:
    // Within this distance colliders count as touching, so a resting body keeps its contact.
    static constexpr float kTouchMargin = 1e-3f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(glm::vec3 gravity) { gravity_ = gravity; }
    // The broad phase's cell edge in metres; about the size of a common obstacle works best.
    float CellSize() const { return staticGrid_.CellSize(); }
    void SetCellSize(float metres);

    void PhysicsStep(float dt) override;
    void DeliverContacts() override;

    // Queries see colliders where they are now, not where the last step left them.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers = true) const;
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                       bool includeTriggers = true) const;

    size_t ColliderCount() const { return proxies_.size() - free_.size(); }
    size_t BodyCount() const { return bodies_.size(); }
    size_t TouchingPairCount() const { return memory_.Size(); }

    // Colliders and bodies are in the world while active and enabled.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // A collider's transform or settings changed: it is looked at again at the next step.
    void Changed(uint32_t proxy);

  private:
    struct Proxy {
        Collider* collider = nullptr;         // null: a free slot
        const SceneObject* parent = nullptr;  // a new parent may mean a new body
        int32_t body = -1;                    // index in bodies_, or static
        WorldShape shape;  // a static one's is the box of its static grid entry while that is current
        uint32_t stamp = 0;
        uint32_t withBodyAt = ~0u;  // its place in withBody_
        bool trigger = false;
        bool needsBody = true;
        bool queued = false;        // in changed_
        bool inStaticGrid = false;  // its entry in the static grid is current
        bool loose = false;         // static, in loose_: in the moving grid instead
        bool placed = false;        // its shape has been read at a step before
        uint16_t movedAt = 0;       // the last step that found a static one elsewhere (as step_)
    };
    struct Body {
        Rigidbody* rigidbody = nullptr;
        glm::vec3 position{0};         // of its object, kept up to date through the step
        glm::vec3 lastPosition{0};     // where the last step left it
        glm::vec3 velocity{0};         // what contacts see; kinematic bodies' comes from how they moved
        uint32_t first = 0, last = 0;  // its colliders in bodyProxies_
        float drift = 0;               // how far pushes moved it this step, along its longest axis
        bool dynamic = true;
        bool unsolved = false;  // to be pushed out (again, when another body pushed it)
    };
    struct Touch {
        uint64_t key;
        uint32_t a, b;               // proxies; a has a body
        glm::vec3 normal;            // from b toward a
        glm::vec3 relativeVelocity;  // a's minus b's
        glm::vec3 point;
        bool trigger;
    };
    struct Side {
        Collider* collider;
        HandleId id;
        Rigidbody* body;
        ObjectRef object, bodyObject;  // bodyObject only when it differs
    };
    struct Event {
        Side a, b;
        glm::vec3 normal, relativeVelocity, point;
        bool trigger;
    };

    // PhysicsWorld.cpp
    void ResolveBodies();
    int32_t FindBody(const SceneObject& object) const;
    void SetBody(uint32_t proxy, int32_t body);
    void Integrate(float dt);
    void RefreshChanged();
    void RefreshBodyShapes();
    void Unlist(uint32_t proxy);
    void UpdateStaticGrid();
    void BuildStaticGrid();
    void GroupBodyProxies();
    void BuildMovingGrid();
    uint32_t NextStamp();
    static WorldShape ShapeNow(const Proxy& p);
    template <class F>
    void VisitNear(uint32_t proxy, float margin, F&& visit);

    // PhysicsWorldContacts.cpp
    void SolveContacts();
    void SolveBody(uint32_t body);
    void Push(uint32_t proxy, uint32_t other, glm::vec3 normal, float depth);
    void MoveBody(int32_t body, glm::vec3 delta);
    template <class F>
    void ForNear(uint32_t k, F&& visit);
    void FindTouches();
    void AddTouch(uint32_t a, uint32_t b, bool trigger);
    void ReportBeginnings();
    Side MakeSide(const Proxy& p) const;
    void Deliver(const Event& e, const Side& self, const Side& other, glm::vec3 normal, glm::vec3 relative);
    glm::vec3 VelocityOf(int32_t body) const;

    Engine& engine_;
    glm::vec3 gravity_{0, -9.81f, 0};
    std::vector<Proxy> proxies_;
    std::vector<uint32_t> free_;      // slots of proxies_, reused before it grows
    std::vector<uint32_t> changed_;   // static colliders to look at again, and bodies' that moved
    std::vector<uint32_t> loose_;     // static colliders outside the static grid
    std::vector<uint32_t> withBody_;  // colliders with a body, in no order
    std::vector<Body> bodies_;
    std::vector<std::pair<const SceneObject*, int32_t>> bodyObjects_;  // sorted, for finding bodies
    std::vector<uint64_t> groupKeys_;
    std::vector<uint32_t> bodyProxies_;  // colliders with a body, grouped by body
    SpatialGrid staticGrid_, movingGrid_;
    size_t inStaticGrid_ = 0;  // current entries of the static grid
    size_t staleEntries_ = 0;  // the others, left for the next build
    size_t looseWork_ = 0;     // loose colliders that held still, carried per step since that build
    // Static colliders that move at every step (a hovering pick-up) would have the static grid built
    // again and again: one that moved at this step stays loose when it is built, and is not counted
    // as carried.
    uint16_t step_ = 1;    // counts steps round, never 0, in few bits so that a proxy stays small
    size_t restless_ = 0;  // loose colliders that moved at this step
    struct Candidate {
        uint32_t proxy;
        float volume;
    };
    std::vector<Candidate> candidates_;
    // What each solved collider found near it (by its place in bodyProxies_), with room to spare, so
    // finding touches after the pushes can look there instead of in the grids again.
    std::vector<uint32_t> nearPool_;
    std::vector<std::pair<uint32_t, uint32_t>> nearOf_;
    float maxDrift_ = 0;
    bool movingGridBehind_ = false;  // bodies were pushed since it was built
    std::vector<Touch> touches_;
    std::vector<std::pair<uint64_t, uint32_t>> beginnings_;
    std::vector<Event> events_;
    std::vector<HandleId> receivers_;
    ContactMemory memory_;
    uint32_t stamp_ = 0;
    float dt_ = 0.02f;
    bool bodiesChanged_ = false;
    bool staticDirty_ = true;
    bool groupsDirty_ = true;
};

template <class F>
void PhysicsWorld::VisitNear(uint32_t proxy, float margin, F&& visit) {
    const uint32_t stamp = NextStamp();
    proxies_[proxy].stamp = stamp;  // never itself
    const Bounds near = proxies_[proxy].shape.bounds.Expanded(margin);
    auto once = [&](uint32_t q) {
        Proxy& other = proxies_[q];
        if (other.stamp == stamp) return;
        other.stamp = stamp;
        visit(q);
    };
    // The static grid keeps entries of colliders that moved, left or changed body until its next build.
    staticGrid_.Query(near, [&](uint32_t q) {
        if (proxies_[q].inStaticGrid) once(q);
    });
    movingGrid_.Query(near, once);
}

}  // namespace platform
