/*
 * Passes a behaviour's requests on to the engine reached through its object; with no object,
 * nothing is forwarded and queries come back empty or false. Routines and delayed calls are filed
 * under the behaviour's id, which is how they are later stopped or cancelled as a group.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/RecycledMemory.h"
#include "platform/core/TypeInfo.h"

namespace platform {

void* Behaviour::operator new(std::size_t size) {
    return RecycledMemory::Take(size);
}

void Behaviour::operator delete(void* block, std::size_t size) noexcept {
    // The virtual destructor makes delete pass the size of the actual derived type, matching the
    // size given to operator new.
    RecycledMemory::Give(block, size);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While the engine is building, just the flag changes and no notification is sent.
    if (object_ && !object_->GetEngine().Building()) object_->GetEngine().BehaviourEnabledChanged(*this);
}

const std::string& Behaviour::TypeName() const {
    static const std::string unknown = "Behaviour";
    return type_ ? type_->name : unknown;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (destroyed_ || !object_) return {};  // a dead owner would stop it at once anyway
    hasRoutines_ = true;
    return object_->GetEngine().Routines().Start(std::move(routine), id_);
}

void Behaviour::StopRoutine(RoutineHandle routine) {
    if (object_) object_->GetEngine().Routines().Stop(routine);
}

void Behaviour::StopAllRoutines() {
    // The flag spares a behaviour that never started a routine the search.
    if (object_ && hasRoutines_) object_->GetEngine().Routines().StopOwnedBy(id_);
}

void Behaviour::AddCall(DelayedCalls::Thunk thunk, const void* method, size_t size, float delay) {
    if (destroyed_ || !object_) return;
    object_->GetEngine().Calls().Add(this, id_, thunk, method, size, delay);
}

void Behaviour::CancelCallRaw(const void* method, size_t size) {
    if (object_) object_->GetEngine().Calls().Cancel(id_, method, size);
}

void Behaviour::CancelAllCalls() {
    if (object_) object_->GetEngine().Calls().Cancel(id_, nullptr, 0);
}

bool Behaviour::CallPendingRaw(const void* method, size_t size) const {
    return object_ && object_->GetEngine().Calls().Pending(id_, method, size);
}

}  // namespace platform
