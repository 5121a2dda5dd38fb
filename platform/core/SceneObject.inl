// Template members of SceneObject.
#pragma once

#include "platform/core/TypeInfo.h"

namespace platform {

template <class T, class... A>
T* SceneObject::AddBehaviour(A&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    return static_cast<T*>(Attach(std::unique_ptr<Behaviour>(new T(std::forward<A>(args)...)), TypeOf<T>()));
}

template <class T>
T* SceneObject::GetBehaviour() const {
    for (Behaviour* b : behaviourView_)
        if (!b->IsDestroyed())
            if (T* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetBehaviours() const {
    std::vector<T*> out;
    for (Behaviour* b : behaviourView_)
        if (!b->IsDestroyed())
            if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !ActiveInHierarchy())) return;
    for (Behaviour* b : behaviourView_)
        if (!b->IsDestroyed())
            if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    for (SceneObject* c : children_)
        c->CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> SceneObject::GetBehavioursInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* SceneObject::GetBehaviourInChildren(bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !ActiveInHierarchy())) return nullptr;
    if (T* t = GetBehaviour<T>()) return t;
    for (SceneObject* c : children_)
        if (T* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetBehaviourInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->GetBehaviour<T>()) return t;
    return nullptr;
}

}  // namespace platform
