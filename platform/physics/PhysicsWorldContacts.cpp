// The contact half of the world step: pushing dynamic bodies out of solid colliders, finding which
// pairs touch, and handing the new ones to behaviours after the step.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Overlaps thinner than this are left alone, so a resting body does not creep.
constexpr float kSlop = 1e-5f;
// Passes over bodies that other bodies pushed back into something, so stacks do not sink.
constexpr int kSolvePasses = 4;
// Room to spare around what a solved collider finds near it: while pushes move the bodies less than
// this, the touches after them are all among what it found.
constexpr float kNearSlack = 0.05f;
constexpr uint32_t kNotFound = ~0u;

glm::vec3 TouchPoint(const WorldShape& a, const WorldShape& b) {
    glm::vec3 lo = glm::max(a.bounds.min, b.bounds.min), hi = glm::min(a.bounds.max, b.bounds.max);
    return (lo + hi) * 0.5f;
}

}  // namespace

glm::vec3 PhysicsWorld::VelocityOf(int32_t body) const {
    return body < 0 ? glm::vec3(0) : bodies_[size_t(body)].velocity;
}

// What a solved collider found, while no push since could have carried anything out of it (its own
// body's drift plus the most any other drifted); the grids otherwise.
template <class F>
void PhysicsWorld::ForNear(uint32_t k, F&& visit) {
    const uint32_t pi = bodyProxies_[k];
    const auto [begin, end] = nearOf_[k];
    if (begin == kNotFound || bodies_[size_t(proxies_[pi].body)].drift + maxDrift_ > kNearSlack) {
        if (movingGridBehind_) {
            movingGridBehind_ = false;
            BuildMovingGrid();  // where the pushes left the bodies
        }
        VisitNear(pi, kTouchMargin, visit);
        return;
    }
    for (uint32_t i = begin; i < end; ++i)
        visit(nearPool_[i]);
}

void PhysicsWorld::SolveContacts() {
    for (Body& b : bodies_) {
        b.unsolved = b.dynamic;
        b.drift = 0;
    }
    maxDrift_ = 0;
    nearPool_.clear();
    nearOf_.assign(bodyProxies_.size(), {kNotFound, kNotFound});
    for (int pass = 0; pass < kSolvePasses; ++pass) {
        bool any = false;
        for (uint32_t bi = 0; bi < bodies_.size(); ++bi)
            if (bodies_[bi].unsolved) {
                bodies_[bi].unsolved = false;
                SolveBody(bi);
                any = true;
            }
        if (!any) break;
    }
}

void PhysicsWorld::SolveBody(uint32_t bi) {
    for (uint32_t k = bodies_[bi].first; k < bodies_[bi].last; ++k) {
        const uint32_t pi = bodyProxies_[k];
        if (proxies_[pi].trigger) continue;
        candidates_.clear();
        if (nearOf_[k].first == kNotFound) {
            nearOf_[k].first = uint32_t(nearPool_.size());
            VisitNear(pi, kTouchMargin + kNearSlack, [&](uint32_t q) { nearPool_.push_back(q); });
            nearOf_[k].second = uint32_t(nearPool_.size());
        }
        ForNear(k, [&](uint32_t q) {
            const Proxy& other = proxies_[q];
            if (other.trigger || other.body == int32_t(bi)) return;
            const Proxy& self = proxies_[pi];
            glm::vec3 normal;
            float depth;
            if (Penetration(self.shape, other.shape, normal, depth) && depth > kSlop)
                candidates_.push_back({q, OverlapVolume(self.shape.bounds, other.shape.bounds)});
        });
        // Largest overlap first: a body crossing the seam between two ground boxes rests on the one it
        // stands on before the next box's edge can stop it. Equal overlaps go in collider order, so
        // every C++ library's sort gives the same pushes.
        std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
            return x.volume != y.volume ? x.volume > y.volume : x.proxy < y.proxy;
        });
        for (const Candidate& c : candidates_) {
            glm::vec3 normal;
            float depth;
            if (Penetration(proxies_[pi].shape, proxies_[c.proxy].shape, normal, depth) && depth > kSlop)
                Push(pi, c.proxy, normal, depth);
        }
    }
}

void PhysicsWorld::Push(uint32_t pi, uint32_t qi, glm::vec3 normal, float depth) {
    const int32_t bodyA = proxies_[pi].body, bodyB = proxies_[qi].body;
    const glm::vec3 relative = VelocityOf(bodyA) - VelocityOf(bodyB);
    // The first push of a pair reports it, with the velocity of the impact; a later one or the resting
    // touch found after the pushes adds nothing.
    const uint64_t key = ContactMemory::Key(proxies_[pi].collider->Id(), proxies_[qi].collider->Id());
    if (memory_.Touch(key))
        touches_.push_back(
            {key, pi, qi, normal, relative, TouchPoint(proxies_[pi].shape, proxies_[qi].shape), false});

    // Shares of the correction: all of it against static and kinematic colliders, by mass otherwise.
    float shareA = 1;
    const bool otherDynamic = bodyB >= 0 && bodies_[size_t(bodyB)].dynamic;
    if (otherDynamic) {
        float ia = bodies_[size_t(bodyA)].rigidbody->InverseMass();
        float ib = bodies_[size_t(bodyB)].rigidbody->InverseMass();
        shareA = ia / (ia + ib);
    }
    MoveBody(bodyA, normal * depth * shareA);
    if (otherDynamic) {
        MoveBody(bodyB, -normal * depth * (1 - shareA));
        // Both moved, maybe back into what they rested on.
        bodies_[size_t(bodyA)].unsolved = true;
        bodies_[size_t(bodyB)].unsolved = true;
    }

    // Lose the velocity into the other collider; nothing bounces.
    float closing = glm::dot(relative, normal);
    if (closing >= 0) return;
    Rigidbody& a = *bodies_[size_t(bodyA)].rigidbody;
    a.velocity_ -= normal * closing * shareA;
    bodies_[size_t(bodyA)].velocity = a.velocity_;
    if (otherDynamic) {
        Rigidbody& b = *bodies_[size_t(bodyB)].rigidbody;
        b.velocity_ += normal * closing * (1 - shareA);
        bodies_[size_t(bodyB)].velocity = b.velocity_;
    }
}

void PhysicsWorld::MoveBody(int32_t body, glm::vec3 delta) {
    Body& b = bodies_[size_t(body)];
    const glm::vec3 d = glm::abs(delta);
    b.drift += std::max({d.x, d.y, d.z});
    maxDrift_ = std::max(maxDrift_, b.drift);
    b.position += delta;
    b.rigidbody->Object().SetPosition(b.position);
    for (uint32_t k = b.first; k < b.last; ++k)
        proxies_[bodyProxies_[k]].shape.Translate(delta);
}

void PhysicsWorld::FindTouches() {
    for (uint32_t k = 0; k < bodyProxies_.size(); ++k) {
        const uint32_t pi = bodyProxies_[k];
        const int32_t body = proxies_[pi].body;
        const bool dynamic = bodies_[size_t(body)].dynamic;
        ForNear(k, [&](uint32_t q) {
            const Proxy& self = proxies_[pi];
            const Proxy& other = proxies_[q];
            if (other.body == body) return;         // one body's own colliders
            if (other.body >= 0 && q < pi) return;  // the pair comes up from the other side too
            const bool trigger = self.trigger || other.trigger;
            if (!trigger && !dynamic && !(other.body >= 0 && bodies_[size_t(other.body)].dynamic)) return;
            if (Overlaps(self.shape, other.shape, kTouchMargin)) AddTouch(pi, q, trigger);
        });
    }
}

void PhysicsWorld::AddTouch(uint32_t a, uint32_t b, bool trigger) {
    const uint64_t key = ContactMemory::Key(proxies_[a].collider->Id(), proxies_[b].collider->Id());
    if (!memory_.Touch(key)) return;
    Touch t;
    t.key = key;
    t.a = a;
    t.b = b;
    t.trigger = trigger;
    t.relativeVelocity = VelocityOf(proxies_[a].body) - VelocityOf(proxies_[b].body);
    t.point = TouchPoint(proxies_[a].shape, proxies_[b].shape);
    t.normal = glm::vec3(0, 1, 0);
    if (!trigger) {
        // Resting contact: separate a grown copy to learn which way the surfaces face.
        WorldShape grown = proxies_[a].shape;
        grown.bounds = grown.bounds.Expanded(kTouchMargin);
        grown.radius += kTouchMargin;
        float depth;
        Penetration(grown, proxies_[b].shape, t.normal, depth);
    }
    touches_.push_back(t);
}

PhysicsWorld::Side PhysicsWorld::MakeSide(const Proxy& p) const {
    Side s;
    s.collider = p.collider;
    s.id = p.collider->Id();
    s.body = p.body >= 0 ? bodies_[size_t(p.body)].rigidbody : nullptr;
    s.object = ObjectRef(&p.collider->Object());
    if (s.body && &s.body->Object() != &p.collider->Object()) s.bodyObject = ObjectRef(&s.body->Object());
    return s;
}

void PhysicsWorld::ReportBeginnings() {
    // Only pairs that did not touch at the last step begin, and they are reported in the order of
    // their keys; sorting just them keeps a crowded step from paying for every pair it holds.
    beginnings_.clear();
    for (uint32_t i = 0; i < touches_.size(); ++i)
        if (!memory_.Remembers(touches_[i].key)) beginnings_.emplace_back(touches_[i].key, i);
    std::sort(beginnings_.begin(), beginnings_.end());
    for (const auto& [key, i] : beginnings_) {
        const Touch& t = touches_[i];
        events_.push_back({MakeSide(proxies_[t.a]), MakeSide(proxies_[t.b]), t.normal, t.relativeVelocity,
                           t.point, t.trigger});
    }
    memory_.EndStep();
    touches_.clear();
}

void PhysicsWorld::DeliverContacts() {
    // Callbacks may destroy or deactivate anything, and cannot add events: walk by index, re-check
    // everything after every call.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        Deliver(e, e.a, e.b, e.normal, e.relativeVelocity);
        Deliver(e, e.b, e.a, -e.normal, -e.relativeVelocity);
    }
    events_.clear();
}

void PhysicsWorld::Deliver(const Event& e, const Side& self, const Side& other, glm::vec3 normal,
                           glm::vec3 relative) {
    // Only while both colliders are still in play: an earlier callback may have destroyed or
    // deactivated either, and a cleared obstacle must not be reported afterwards.
    auto live = [](const Side& s) {
        return static_cast<Behaviour*>(HandleTable::Resolve(s.id)) == static_cast<Behaviour*>(s.collider) &&
               s.collider->IsActiveAndEnabled();
    };
    auto bothLive = [&] { return live(self) && live(other); };
    Collision collision;
    collision.collider = other.collider;
    collision.object = &other.collider->Object();
    collision.body = other.body;
    collision.normal = normal;
    collision.relativeVelocity = relative;
    collision.point = e.point;
    for (const ObjectRef* target : {&self.object, &self.bodyObject}) {
        if (!bothLive()) return;
        SceneObject* object = target->Get();
        if (!object) continue;
        receivers_.clear();
        for (Behaviour* b : object->Behaviours())
            receivers_.push_back(b->Id());
        for (size_t r = 0; r < receivers_.size(); ++r) {
            auto* b = static_cast<Behaviour*>(HandleTable::Resolve(receivers_[r]));
            if (!b || !b->IsActiveAndEnabled()) continue;
            if (!bothLive()) return;
            if (e.trigger)
                engine_.Guard(*b, "trigger entry", [&] { b->OnTriggerEntry(*other.collider); });
            else
                engine_.Guard(*b, "collision", [&] { b->OnCollision(collision); });
        }
    }
}

}  // namespace platform
