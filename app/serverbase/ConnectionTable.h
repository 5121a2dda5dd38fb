// The bookkeeping behind the server's connection limits, kept apart from the sockets so it can be
// checked in simulated time: which connections are waiting for their request and since when, which
// one makes room for a newcomer, and which have run past their deadline.
#pragma once

#include "app/serverbase/Limits.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace serverbase {

class ConnectionTable {
  public:
    using Clock = std::chrono::steady_clock;
    using Id = uint64_t;

    explicit ConnectionTable(const Limits& limits) : limits_(limits) {}

    struct Admission {
        bool admitted = false;
        // Connections that make room for it: to be closed, and already forgotten here.
        std::vector<Id> evicted;
    };
    // A new connection, waiting for its headers from now on.
    Admission Open(Id id, const std::string& address, Clock::time_point now);

    void HeadersDone(Id id, Clock::time_point now);  // now waiting for the body
    void BodyDone(Id id);                            // being answered: no deadline, not evictable
    void Answered(Id id, Clock::time_point now);     // kept open: waiting for the next request's headers
    void Close(Id id);                               // gone; unknown ids are ignored

    // Connections past their deadline at `now`, forgotten here: to be closed.
    std::vector<Id> TakeOverdue(Clock::time_point now);
    std::optional<Clock::time_point> NextDeadline() const;

    int Count() const { return int(entries_.size()); }
    int CountFrom(const std::string& address) const;

  private:
    enum class Phase { headers, body, answering };
    using Waiting = std::set<std::pair<Clock::time_point, Id>>;  // by the time the wait began

    struct Entry {
        std::string address;
        Phase phase = Phase::headers;
        Clock::time_point phaseSince;    // for the phase's deadline
        Clock::time_point waitingSince;  // since the request began to be awaited, for making room
    };
    struct Address {
        int count = 0;
        Waiting waiting;  // by waitingSince
    };

    void StartWaiting(Id id, Entry& entry, Clock::time_point now);
    void EnterPhase(Id id, Entry& entry, Phase phase, Clock::time_point now);
    void LeavePhase(Id id, Entry& entry);
    void Forget(Id id);

    Limits limits_;
    std::unordered_map<Id, Entry> entries_;
    std::map<std::string, Address> addresses_;
    Waiting waiting_;         // every waiting connection, by waitingSince
    Waiting waitingHeaders_;  // by phaseSince
    Waiting waitingBody_;     // by phaseSince
};

}  // namespace serverbase
