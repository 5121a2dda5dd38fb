#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Loose colliders carried this many times over (beyond one per entry of the static grid) pay for
// building it again.
constexpr size_t kLooseAllowance = 64;

bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.min == b.min && a.max == b.max;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys every object first; anything left only loses its link.
    for (Proxy& p : proxies_)
        if (p.collider) {
            p.collider->Object().Unwatch(*p.collider);
            p.collider->LinkSettings(nullptr);
            p.collider->link_.Reset();
        }
    for (Body& b : bodies_)
        b.rigidbody->link_.Reset();
}

void PhysicsWorld::SetCellSize(float metres) {
    staticGrid_.SetCellSize(metres);
    movingGrid_.SetCellSize(metres);
    staticDirty_ = true;
}

// Membership ---------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.link_.world) return;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[index];
    p = Proxy{};
    p.collider = &collider;
    p.parent = collider.Object().Parent();
    collider.link_.world = this;
    collider.link_.index = index;
    collider.LinkSettings(&collider);
    collider.Object().Watch(collider);
    Changed(index);  // resolved at the next step, like everything else about a newcomer
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.link_.world != this) return;
    const uint32_t index = collider.link_.index;
    memory_.Forget(collider.Id());
    collider.Object().Unwatch(collider);
    collider.LinkSettings(nullptr);
    collider.link_.Reset();
    Unlist(index);
    SetBody(index, -1);
    Proxy& p = proxies_[index];
    p.collider = nullptr;
    p.queued = false;
    free_.push_back(index);
}

void PhysicsWorld::Changed(uint32_t index) {
    Proxy& p = proxies_[index];
    if (p.queued) return;
    p.queued = true;
    changed_.push_back(index);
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
    // Rare (a body came or went), so every collider is looked at again.
    bodyObjects_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodyObjects_.emplace_back(&bodies_[i].rigidbody->Object(), int32_t(i));
    std::sort(bodyObjects_.begin(), bodyObjects_.end());
    for (uint32_t i = 0; i < proxies_.size(); ++i)
        if (proxies_[i].collider) {
            proxies_[i].needsBody = true;
            Changed(i);
        }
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

void PhysicsWorld::SetBody(uint32_t index, int32_t body) {
    Proxy& p = proxies_[index];
    if (p.body == body) return;
    groupsDirty_ = true;
    if (p.body < 0) {
        p.withBodyAt = uint32_t(withBody_.size());
        withBody_.push_back(index);
    } else if (body < 0) {
        const uint32_t at = p.withBodyAt;
        withBody_[at] = withBody_.back();
        proxies_[withBody_[at]].withBodyAt = at;
        withBody_.pop_back();
        p.withBodyAt = ~0u;
    }
    p.body = body;
}

// Takes a static collider out of both grids' lists; the static grid's entry goes stale.
void PhysicsWorld::Unlist(uint32_t index) {
    Proxy& p = proxies_[index];
    if (p.inStaticGrid) {
        p.inStaticGrid = false;
        --inStaticGrid_;
        ++staleEntries_;
    }
    p.loose = false;  // dropped from loose_ when it is next walked
}

// The step -----------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    dt_ = dt > 0 ? dt : 0.02f;
    if (++step_ == 0) step_ = 1;
    restless_ = 0;
    if (bodiesChanged_) ResolveBodies();
    Integrate(dt);
    RefreshChanged();
    GroupBodyProxies();
    RefreshBodyShapes();
    UpdateStaticGrid();
    BuildMovingGrid();
    SolveContacts();
    movingGridBehind_ = maxDrift_ > 0;  // built again only if a collider must look there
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

void PhysicsWorld::RefreshChanged() {
    // Reading placements tells no watcher anything, so the list holds still while it is walked.
    for (uint32_t index : changed_) {
        Proxy& p = proxies_[index];
        if (!p.queued) continue;  // left the world, or listed twice
        p.queued = false;
        const Collider& c = *p.collider;
        const SceneObject& object = c.Object();
        p.trigger = c.isTrigger;
        // A body's colliders are found again only when their parent changes; a static one's every
        // time, since one above it may have gone under a body.
        if (object.Parent() != p.parent) {
            p.parent = object.Parent();
            p.needsBody = true;
        }
        if (p.needsBody || p.body < 0) {
            p.needsBody = false;
            SetBody(index, FindBody(object));
        }
        if (p.body >= 0) {
            Unlist(index);  // its shape comes with its body's
            continue;
        }
        const WorldShape shape = c.Shape();
        const bool same = SameBounds(shape.bounds, p.shape.bounds);
        p.shape = shape;
        if (!same && p.placed && p.movedAt != step_) {
            p.movedAt = step_;
            ++restless_;
        }
        p.placed = true;
        if (p.inStaticGrid && same) continue;  // the grid's entry still holds it
        if (p.inStaticGrid) {
            p.inStaticGrid = false;
            --inStaticGrid_;
            ++staleEntries_;
        }
        if (!p.loose) {
            p.loose = true;
            loose_.push_back(index);
        }
    }
    changed_.clear();
}

void PhysicsWorld::RefreshBodyShapes() {
    for (uint32_t index : bodyProxies_) {
        Proxy& p = proxies_[index];
        p.shape = p.collider->Shape();
    }
}

void PhysicsWorld::UpdateStaticGrid() {
    looseWork_ += loose_.size() > restless_ ? loose_.size() - restless_ : 0;
    if (staticDirty_ || looseWork_ > inStaticGrid_ + kLooseAllowance || staleEntries_ > inStaticGrid_)
        BuildStaticGrid();
}

void PhysicsWorld::BuildStaticGrid() {
    staticDirty_ = false;
    staticGrid_.Clear();
    inStaticGrid_ = 0;
    loose_.clear();
    for (uint32_t i = 0; i < proxies_.size(); ++i) {
        Proxy& p = proxies_[i];
        const bool isStatic = p.collider && p.body < 0;
        p.loose = isStatic && p.movedAt == step_;
        p.inStaticGrid = isStatic && !p.loose;
        if (p.loose) loose_.push_back(i);
        if (!p.inStaticGrid) continue;
        staticGrid_.Add(i, staticGrid_.CellsOf(p.shape.bounds), p.shape.bounds);
        ++inStaticGrid_;
    }
    staticGrid_.Build();
    staleEntries_ = 0;
    looseWork_ = 0;
}

void PhysicsWorld::GroupBodyProxies() {
    // Bodies' colliders stay grouped until one joins, leaves or changes body.
    if (!groupsDirty_) return;
    groupsDirty_ = false;
    groupKeys_.clear();
    for (uint32_t i : withBody_)
        groupKeys_.push_back(uint64_t(proxies_[i].body) << 32 | i);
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

void PhysicsWorld::BuildMovingGrid() {
    movingGrid_.Clear();
    for (uint32_t i : bodyProxies_)
        movingGrid_.Add(i, movingGrid_.CellsOf(proxies_[i].shape.bounds), proxies_[i].shape.bounds);
    std::erase_if(loose_, [this](uint32_t i) { return !proxies_[i].loose; });
    for (uint32_t i : loose_)
        movingGrid_.Add(i, movingGrid_.CellsOf(proxies_[i].shape.bounds), proxies_[i].shape.bounds);
    movingGrid_.Build();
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

WorldShape PhysicsWorld::ShapeNow(const Proxy& p) {
    // A static collider that has not told of a change since the last step is where that step had it.
    return p.body < 0 && !p.queued ? p.shape : p.collider->Shape();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, bool hitTriggers) const {
    // The nearest hit; of hits at the same distance, the collider first in the world's list.
    float best = maxDistance;
    uint32_t bestIndex = ~0u;
    auto consider = [&](uint32_t index) {
        const Proxy& p = proxies_[index];
        if (!p.collider || (!hitTriggers && p.collider->isTrigger)) return;
        float distance;
        glm::vec3 normal;
        if (!RayHit(ShapeNow(p), ray, best, distance, normal)) return;
        if (bestIndex != ~0u && (distance > best || (distance == best && index >= bestIndex))) return;
        best = distance;
        bestIndex = index;
        hit.distance = distance;
        hit.normal = normal;
    };
    // Static colliders that have not changed since the last step are in the grids where that step put
    // them; the others, and bodies' colliders, are few and looked at one by one.
    const bool walked = staticGrid_.QueryRay(ray.origin, ray.direction, best, [&](uint32_t q) {
        if (proxies_[q].inStaticGrid && !proxies_[q].queued) consider(q);
    }) && movingGrid_.QueryRay(ray.origin, ray.direction, best, [&](uint32_t q) {
        const Proxy& p = proxies_[q];
        if (p.loose && p.body < 0 && !p.queued) consider(q);
    });
    if (walked) {
        for (uint32_t q : withBody_)
            consider(q);
        for (uint32_t q : changed_)
            if (proxies_[q].queued && proxies_[q].body < 0) consider(q);
    } else {
        best = maxDistance;
        bestIndex = ~0u;
        for (uint32_t q = 0; q < proxies_.size(); ++q)
            consider(q);
    }
    if (bestIndex == ~0u) return false;
    hit.collider = proxies_[bestIndex].collider;
    hit.point = ray.Point(hit.distance);
    hit.body = hit.collider->AttachedBody();
    return true;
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
        if (p.collider && (includeTriggers || !p.collider->isTrigger))
            if (Overlaps(ShapeNow(p), sphere, 0)) out.push_back(p.collider);
}

}  // namespace platform
