// The engine's objects from making to freeing: creation, copies, activation, destruction.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/RecycledMemory.h"
#include "platform/core/TypeInfo.h"

namespace platform {
namespace {

// None under the sanitizers, so that a use of a freed object is still caught there.
constexpr size_t kObjectPoolSize = RecycledMemory::kOn ? 512 : 0;

}  // namespace

// Objects ----------------------------------------------------------------------------------------

SceneObject* Engine::NewObject(std::string_view name, SceneObject* parent) {
    std::unique_ptr<SceneObject> object;
    if (!objectPool_.empty()) {
        object = std::move(objectPool_.back());
        objectPool_.pop_back();
        object->Revive(name);
    } else {
        object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::string(name)));
    }
    SceneObject* o = object.get();
    o->index_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o);
    }
    return o;
}

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    SceneObject* o = NewObject(name, parent);
    return o;  // no behaviours yet: nothing to create
}

SceneObject* Engine::CloneTree(const SceneObject& source, SceneObject* parent, RemapTable& map) {
    SceneObject* copy = NewObject(source.name_, parent);
    map.Add(source.id_, copy->id_);
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    copy->SetLocalPosition(source.localPosition_);
    copy->SetLocalRotation(source.localRotation_);
    copy->SetLocalScale(source.localScale_);
    for (Behaviour* b : source.behaviourView_) {
        if (b->destroyed_) continue;
        if (!b->type_->clone) {
            Log::Error("{} on \"{}\" cannot be copied; the copy goes without it", b->TypeName(),
                       source.Path());
            continue;
        }
        std::unique_ptr<Behaviour> nb = b->type_->clone(*b);
        nb->enabled_ = b->enabled_;
        Behaviour* added = copy->Attach(std::move(nb), *b->type_);
        map.Add(b->id_, added->id_);
    }
    for (SceneObject* child : source.children_)
        if (!child->destroyed_) CloneTree(*child, copy, map);
    return copy;
}

void Engine::RemapTree(SceneObject& copy, const RemapTable& map) {
    for (Behaviour* b : copy.behaviourView_)
        for (auto& field : b->type_->fields)
            if (field.remap) field.remap(*b, map);
    for (SceneObject* child : copy.children_)
        RemapTree(*child, map);
}

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                                 const glm::quat* rotation) {
    // The engine's table, unless a copy is being made inside another (a log line's listener may make
    // one).
    RemapTable local;
    const bool outer = !remapInUse_;
    RemapTable& map = outer ? remap_ : local;
    map.Clear();
    remapInUse_ = true;
    SceneObject* copy;
    {
        BuildScope building(*this);
        copy = CloneTree(original, parent, map);
        copy->name_ += "(Clone)";
        if (!parent && original.parent_) {
            // A copied child keeps where it was in the world.
            copy->SetLocalPosition(original.Position());
            copy->SetLocalRotation(original.Rotation());
            copy->SetLocalScale(original.LossyScale());
        }
        if (position) copy->SetPosition(*position);
        if (rotation) copy->SetRotation(*rotation);
        RemapTree(*copy, map);
    }
    if (outer) remapInUse_ = false;
    if (copy->ActiveInHierarchy()) ActivateTree(*copy);
    return copy;
}

void Engine::Destroy(SceneObject* object, float delay) {
    if (!object || object->destroyed_) return;
    if (delay > 0) {
        delayedDestroy_.emplace_back(ObjectRef(object), time_.gameTime + delay);
        return;
    }
    MarkDestroyed(*object);
}

void Engine::Destroy(Behaviour* behaviour) {
    if (!behaviour || behaviour->destroyed_) return;
    MarkDestroyed(*behaviour);
}

namespace {
void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (SceneObject* c : o.Children())
        CollectTree(*c, out);
}
}  // namespace

void Engine::MarkDestroyed(SceneObject& object) {
    if (object.destroyed_) return;
    // The steps below may destroy more, which lands here again: this call's tree is the stretch of the
    // scratch list from `first`, read by index.
    const size_t first = destroyScratch_.size();
    CollectTree(object, destroyScratch_);
    const size_t last = destroyScratch_.size();
    for (size_t i = first; i < last; ++i) {
        destroyScratch_[i]->destroyed_ = true;  // no more steps or lookups, even mid-way
        destroyedObjects_.push_back(destroyScratch_[i]);
    }
    for (size_t i = first; i < last; ++i)
        for (Behaviour* b : destroyScratch_[i]->behaviourView_)
            if (b->live_) Disable(*b);
    for (size_t i = first; i < last; ++i) {
        SceneObject* o = destroyScratch_[i];
        for (size_t k = 0; k < o->behaviourView_.size(); ++k)
            MarkDestroyed(*o->behaviourView_[k]);
    }
    for (size_t i = first; i < last; ++i)
        HandleTable::Release(destroyScratch_[i]->id_);
    destroyScratch_.resize(first);
    anyDestroyed_ = true;
}

void Engine::MarkDestroyed(Behaviour& b) {
    if (b.destroyed_) return;
    if (b.live_) Disable(b);
    b.destroyed_ = true;
    if (b.created_) Guard(b, "destroy", [&b] { b.OnDestroy(); });
    if (b.hasRoutines_) routines_.StopOwnedBy(b.id_);
    calls_.Cancel(b.id_, nullptr, 0);
    HandleTable::Release(b.id_);
    destroyedBehaviours_.push_back(&b);
    anyDestroyed_ = true;
}

void Engine::FreeDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    // Only the living parents of destroyed objects and the living owners of destroyed behaviours hold
    // anything to drop: gather them first, since dropping a behaviour frees it.
    std::vector<SceneObject*>& owners = destroyScratch_;
    size_t firstDead = objects_.size();
    for (SceneObject* o : destroyedObjects_) {
        firstDead = std::min(firstDead, o->index_);
        if (o->parent_ && !o->parent_->destroyed_) owners.push_back(o->parent_);
    }
    for (Behaviour* b : destroyedBehaviours_)
        if (b->object_ && !b->object_->destroyed_) owners.push_back(b->object_);
    destroyedObjects_.clear();
    destroyedBehaviours_.clear();
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (SceneObject* o : owners) {
        std::erase_if(o->children_, [](SceneObject* c) { return c->destroyed_; });
        bool dead = false;
        for (Behaviour* b : o->behaviourView_)
            dead |= b->destroyed_;
        if (dead) {
            std::erase_if(o->behaviourView_, [](Behaviour* b) { return b->destroyed_; });
            std::erase_if(o->behaviours_, [](const std::unique_ptr<Behaviour>& b) { return b->destroyed_; });
        }
    }
    owners.clear();
    // Objects made lately go first as a rule, and they sit at the end of the list.
    if (firstDead < objects_.size()) {
        size_t out = firstDead;
        for (size_t i = firstDead; i < objects_.size(); ++i) {
            std::unique_ptr<SceneObject>& o = objects_[i];
            if (!o->destroyed_) {
                o->index_ = out;
                if (out != i) objects_[out] = std::move(o);
                ++out;
            } else if (objectPool_.size() < kObjectPoolSize) {
                o->Retire();
                objectPool_.push_back(std::move(o));
            } else {
                o.reset();
            }
        }
        objects_.resize(out);
    }
    CompactActive();
}

void Engine::CompactActive() {
    if (activeHole_ != kNoHole) {
        size_t out = activeHole_;
        for (size_t i = activeHole_; i < active_.size(); ++i) {
            Behaviour* b = active_[i];
            if (!b) continue;
            b->activeIndex_ = out;
            active_[out++] = b;
        }
        active_.resize(out);
        activeHole_ = kNoHole;
    }
    for (int kind = 0; kind < Behaviour::kStepKinds; ++kind) {
        if (stepHoles_[kind] == kNoHole) continue;
        std::vector<Behaviour*>& list = stepLists_[kind];
        size_t out = stepHoles_[kind];
        for (size_t i = out; i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (!b) continue;
            b->stepSlots_[kind] = uint32_t(out);
            list[out++] = b;
        }
        list.resize(out);
        stepHoles_[kind] = kNoHole;
    }
}

// Activation --------------------------------------------------------------------------------------

void Engine::Enable(Behaviour& b) {
    b.live_ = true;
    b.activeIndex_ = active_.size();
    active_.push_back(&b);
    for (int kind = 0; kind < Behaviour::kStepKinds; ++kind)
        if (b.steps_ & (1u << kind)) {
            b.stepSlots_[kind] = uint32_t(stepLists_[kind].size());
            stepLists_[kind].push_back(&b);
        }
    ++activeCount_;
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.emplace_back(&b, b.id_);
    }
    Guard(b, "enable", [&b] { b.OnEnable(); });
}

void Engine::Disable(Behaviour& b) {
    b.live_ = false;
    active_[b.activeIndex_] = nullptr;
    activeHole_ = std::min(activeHole_, b.activeIndex_);
    for (int kind = 0; kind < Behaviour::kStepKinds; ++kind)
        if (b.stepSlots_[kind] != Behaviour::kNoSlot) {
            stepLists_[kind][b.stepSlots_[kind]] = nullptr;
            stepHoles_[kind] = std::min(stepHoles_[kind], size_t(b.stepSlots_[kind]));
            b.stepSlots_[kind] = Behaviour::kNoSlot;
        }
    --activeCount_;
    Guard(b, "disable", [&b] { b.OnDisable(); });
}

void Engine::ActivateTree(SceneObject& o) {
    const size_t count = o.behaviourView_.size();
    for (size_t i = 0; i < count && i < o.behaviourView_.size(); ++i) {
        Behaviour* b = o.behaviourView_[i];
        if (b->destroyed_) continue;
        if (!b->created_) {
            b->created_ = true;
            Guard(*b, "create", [b] { b->OnCreate(); });
        }
        if (o.destroyed_ || !o.ActiveInHierarchy()) return;
        if (b->enabled_ && !b->live_ && !b->destroyed_) Enable(*b);
        if (o.destroyed_ || !o.ActiveInHierarchy()) return;
    }
    const size_t children = o.children_.size();
    for (size_t i = 0; i < children && i < o.children_.size(); ++i) {
        SceneObject* c = o.children_[i];
        if (c->activeSelf_ && !c->destroyed_) ActivateTree(*c);
        if (o.destroyed_ || !o.ActiveInHierarchy()) return;
    }
}

void Engine::DeactivateTree(SceneObject& o) {
    for (size_t i = 0; i < o.behaviourView_.size(); ++i)
        if (o.behaviourView_[i]->live_) Disable(*o.behaviourView_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i)
        if (o.children_[i]->activeSelf_) DeactivateTree(*o.children_[i]);
}

void Engine::OnParentChanged(SceneObject& object, bool wasActive) {
    if (building_ > 0) return;
    bool now = object.ActiveInHierarchy();
    if (now && !wasActive) ActivateTree(object);
    if (!now && wasActive) DeactivateTree(object);
}

void Engine::BehaviourAttached(Behaviour& b) {
    if (building_ > 0 || !b.object_->ActiveInHierarchy()) return;
    b.created_ = true;
    Guard(b, "create", [&b] { b.OnCreate(); });
    if (b.enabled_ && !b.destroyed_ && !b.live_ && b.object_->ActiveInHierarchy()) Enable(b);
}

void Engine::BehaviourEnabledChanged(Behaviour& b) {
    if (b.destroyed_ || !b.created_) return;
    bool should = b.enabled_ && b.object_->ActiveInHierarchy();
    if (should && !b.live_) Enable(b);
    if (!should && b.live_) Disable(b);
}

}  // namespace platform
