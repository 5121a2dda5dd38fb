#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys every object first; anything left only loses its link.
    for (Proxy& p : proxies_)
        p.collider->link_.Reset();
    for (Body& b : bodies_)
        b.rigidbody->link_.Reset();
}

void PhysicsWorld::SetCellSize(float metres) {
    staticGrid_.SetCellSize(metres);
    bodyGrid_.SetCellSize(metres);
    staticDirty_ = true;
}

// Membership ---------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.link_.world) return;
    collider.link_.world = this;
    collider.link_.index = uint32_t(proxies_.size());
    Proxy p;
    p.collider = &collider;
    p.parent = collider.Object().Parent();
    proxies_.push_back(p);
    anyNeedsBody_ = true;  // resolved at the next step, like everything else about a newcomer
    groupsDirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.link_.world != this) return;
    const uint32_t index = collider.link_.index;
    memory_.Forget(collider.Id());
    if (proxies_[index].inStaticGrid) staticDirty_ = true;
    if (index + 1 != proxies_.size()) {
        proxies_[index] = proxies_.back();
        proxies_[index].collider->link_.index = index;
        if (proxies_[index].inStaticGrid) staticDirty_ = true;  // the grid holds indices
    }
    proxies_.pop_back();
    collider.link_.Reset();
    groupsDirty_ = true;  // indices moved
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.link_.world) return;
    body.link_.world = this;
    body.link_.index = uint32_t(bodies_.size());
    Body b;
    b.rigidbody = &body;
    b.position = b.lastPosition = body.Object().Position();
    bodies_.push_back(b);
    bodiesChanged_ = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.link_.world != this) return;
    const uint32_t index = body.link_.index;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        bodies_[index].rigidbody->link_.index = index;
    }
    bodies_.pop_back();
    body.link_.Reset();
    bodiesChanged_ = true;
}

void PhysicsWorld::ResolveBodies() {
    bodyObjects_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodyObjects_.emplace_back(&bodies_[i].rigidbody->Object(), int32_t(i));
    std::sort(bodyObjects_.begin(), bodyObjects_.end());
    for (Proxy& p : proxies_)
        p.needsBody = true;
    anyNeedsBody_ = true;
    bodiesChanged_ = false;
    groupsDirty_ = true;
}

int32_t PhysicsWorld::FindBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto it = std::lower_bound(bodyObjects_.begin(), bodyObjects_.end(), std::make_pair(o, int32_t(-1)));
        if (it != bodyObjects_.end() && it->first == o) return it->second;
    }
    return -1;
}

// The step -----------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    dt_ = dt > 0 ? dt : 0.02f;
    if (bodiesChanged_) ResolveBodies();
    Integrate(dt);
    RefreshProxies();
    if (staticDirty_) BuildStaticGrid();
    GroupBodyProxies();
    BuildBodyGrid();
    SolveContacts();
    BuildBodyGrid();  // pushes moved bodies
    FindTouches();
    ReportBeginnings();
    for (Body& b : bodies_)
        b.lastPosition = b.position;
}

void PhysicsWorld::Integrate(float dt) {
    for (Body& b : bodies_) {
        Rigidbody& rb = *b.rigidbody;
        SceneObject& object = rb.Object();
        b.dynamic = !rb.isKinematic;
        b.position = object.Position();  // game code may have moved it since
        if (rb.hasPendingMove_) {
            rb.hasPendingMove_ = false;
            b.position = rb.pendingMove_;
            object.SetPosition(b.position);
        } else if (b.dynamic) {
            if (rb.useGravity) rb.velocity_ += gravity_ * dt;
            b.position += rb.velocity_ * dt;
            object.SetPosition(b.position);
        }
        b.velocity = b.dynamic ? rb.velocity_ : (b.position - b.lastPosition) / dt;
    }
}

namespace {
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.min == b.min && a.max == b.max;
}
}  // namespace

void PhysicsWorld::RefreshProxies() {
    for (Proxy& p : proxies_) {
        Collider& c = *p.collider;
        const SceneObject& object = c.Object();
        if (object.Parent() != p.parent) {
            p.parent = object.Parent();
            p.needsBody = true;
            anyNeedsBody_ = true;
        }
        if (anyNeedsBody_ && p.needsBody) {
            p.needsBody = false;
            const int32_t body = FindBody(object);
            if (body != p.body) groupsDirty_ = true;
            p.body = body;
        }
        p.trigger = c.isTrigger;
        // Most colliders of a road sit still: keep their shape while nothing it comes from changed.
        const uint64_t stamp = c.TurnsWithObject() ? object.TransformStamp() : object.PlacementStamp();
        const glm::vec4 params = c.ShapeParams();
        if (p.poseStamp == stamp && p.center == c.center && p.params == params && p.body < 0 &&
            p.inStaticGrid)
            continue;
        p.poseStamp = stamp;
        p.center = c.center;
        p.params = params;
        const WorldShape shape = c.ShapeAt(WorldPoseOf(object));
        if (p.body < 0) {
            // Most static colliders never move: skip the cell maths when nothing changed.
            if (!p.inStaticGrid || !SameBounds(shape.bounds, p.shape.bounds)) {
                CellRange cells = staticGrid_.CellsOf(shape.bounds);
                if (!p.inStaticGrid || cells != p.cells) staticDirty_ = true;
                p.cells = cells;
            }
        } else if (p.inStaticGrid) {
            staticDirty_ = true;
        }
        p.shape = shape;
    }
    anyNeedsBody_ = false;
}

void PhysicsWorld::BuildStaticGrid() {
    staticDirty_ = false;
    staticGrid_.Clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        p.inStaticGrid = p.body < 0;
        if (p.inStaticGrid) staticGrid_.Add(i, p.cells);
    }
    staticGrid_.Build();
}

void PhysicsWorld::GroupBodyProxies() {
    // Bodies' colliders stay grouped until one joins, leaves or changes body.
    if (!groupsDirty_) return;
    groupsDirty_ = false;
    groupKeys_.clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i)
        if (proxies_[i].body >= 0) groupKeys_.push_back(uint64_t(proxies_[i].body) << 32 | i);
    std::sort(groupKeys_.begin(), groupKeys_.end());
    bodyProxies_.clear();
    for (Body& b : bodies_)
        b.first = b.last = 0;
    for (size_t k = 0; k < groupKeys_.size(); ++k) {
        const uint32_t body = uint32_t(groupKeys_[k] >> 32);
        if (k == 0 || uint32_t(groupKeys_[k - 1] >> 32) != body) bodies_[body].first = uint32_t(k);
        bodies_[body].last = uint32_t(k + 1);
        bodyProxies_.push_back(uint32_t(groupKeys_[k]));
    }
}

void PhysicsWorld::BuildBodyGrid() {
    bodyGrid_.Clear();
    for (uint32_t i : bodyProxies_)
        bodyGrid_.Add(i, bodyGrid_.CellsOf(proxies_[i].shape.bounds));
    bodyGrid_.Build();
}

uint32_t PhysicsWorld::NextStamp() {
    if (++stamp_ == 0) {
        for (Proxy& p : proxies_)
            p.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

// Queries ------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) const {
    bool found = false;
    float best = maxDistance;
    for (const Proxy& p : proxies_) {
        const Collider& c = *p.collider;
        if (!hitTriggers && c.isTrigger) continue;
        float distance;
        glm::vec3 normal;
        if (!RayHit(c.Shape(), ray, best, distance, normal)) continue;
        if (found && distance >= best) continue;
        found = true;
        best = distance;
        hit.collider = const_cast<Collider*>(&c);
        hit.distance = distance;
        hit.normal = normal;
        hit.point = ray.Point(distance);
    }
    if (found) hit.body = hit.collider->AttachedBody();
    return found;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                 bool includeTriggers) const {
    out.clear();
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    sphere.center = center;
    sphere.radius = radius;
    sphere.bounds = Bounds::FromCenterExtents(center, glm::vec3(radius));
    for (const Proxy& p : proxies_)
        if (includeTriggers || !p.collider->isTrigger)
            if (Overlaps(p.collider->Shape(), sphere, 0)) out.push_back(p.collider);
}

}  // namespace platform
