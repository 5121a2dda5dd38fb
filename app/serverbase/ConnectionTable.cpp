#include "app/serverbase/ConnectionTable.h"

#include <algorithm>

namespace serverbase {

ConnectionTable::Admission ConnectionTable::Open(Id id, const std::string& address, Clock::time_point now) {
    Admission admission;
    // Copies the id first: forgetting it changes the set it came from.
    auto makeRoom = [&](const Waiting& waiting) {
        if (waiting.empty()) return false;
        const Id oldest = waiting.begin()->second;
        admission.evicted.push_back(oldest);
        Forget(oldest);
        return true;
    };
    if (CountFrom(address) >= limits_.maxConnectionsPerAddress && !makeRoom(addresses_[address].waiting))
        return admission;
    if (Count() >= limits_.maxConnections && !makeRoom(waiting_)) return admission;
    Entry& entry = entries_[id];
    entry.address = address;
    ++addresses_[address].count;
    StartWaiting(id, entry, now);
    admission.admitted = true;
    return admission;
}

void ConnectionTable::HeadersDone(Id id, Clock::time_point now) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.phase != Phase::headers) return;
    // Still waiting for its request, now for the body's deadline.
    waitingHeaders_.erase({it->second.phaseSince, id});
    EnterPhase(id, it->second, Phase::body, now);
}

void ConnectionTable::BodyDone(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    LeavePhase(id, it->second);
}

void ConnectionTable::Answered(Id id, Clock::time_point now) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    LeavePhase(id, it->second);
    StartWaiting(id, it->second, now);
}

void ConnectionTable::Close(Id id) {
    Forget(id);
}

std::vector<ConnectionTable::Id> ConnectionTable::TakeOverdue(Clock::time_point now) {
    std::vector<Id> overdue;
    auto collect = [&](const Waiting& waiting, std::chrono::milliseconds deadline) {
        for (const auto& [since, id] : waiting) {
            if (since + deadline > now) break;
            overdue.push_back(id);
        }
    };
    collect(waitingHeaders_, limits_.headerDeadline);
    collect(waitingBody_, limits_.bodyDeadline);
    for (Id id : overdue)
        Forget(id);
    return overdue;
}

std::optional<ConnectionTable::Clock::time_point> ConnectionTable::NextDeadline() const {
    std::optional<Clock::time_point> next;
    if (!waitingHeaders_.empty()) next = waitingHeaders_.begin()->first + limits_.headerDeadline;
    if (!waitingBody_.empty()) {
        auto body = waitingBody_.begin()->first + limits_.bodyDeadline;
        next = next ? std::min(*next, body) : body;
    }
    return next;
}

int ConnectionTable::CountFrom(const std::string& address) const {
    auto it = addresses_.find(address);
    return it == addresses_.end() ? 0 : it->second.count;
}

void ConnectionTable::StartWaiting(Id id, Entry& entry, Clock::time_point now) {
    entry.waitingSince = now;
    waiting_.insert({now, id});
    addresses_[entry.address].waiting.insert({now, id});
    EnterPhase(id, entry, Phase::headers, now);
}

void ConnectionTable::EnterPhase(Id id, Entry& entry, Phase phase, Clock::time_point now) {
    entry.phase = phase;
    entry.phaseSince = now;
    (phase == Phase::headers ? waitingHeaders_ : waitingBody_).insert({now, id});
}

// Out of its phase and out of the waiting: being answered, or about to wait anew.
void ConnectionTable::LeavePhase(Id id, Entry& entry) {
    if (entry.phase == Phase::answering) return;
    (entry.phase == Phase::headers ? waitingHeaders_ : waitingBody_).erase({entry.phaseSince, id});
    waiting_.erase({entry.waitingSince, id});
    addresses_[entry.address].waiting.erase({entry.waitingSince, id});
    entry.phase = Phase::answering;
}

void ConnectionTable::Forget(Id id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    LeavePhase(id, it->second);
    auto address = addresses_.find(it->second.address);
    if (--address->second.count == 0) addresses_.erase(address);
    entries_.erase(it);
}

}  // namespace serverbase
