// Typed multicast events: handlers run in subscription order; raising with none does nothing; a
// handler subscribed by a behaviour ends with it. Raising is re-entrant and safe against handlers that
// subscribe, unsubscribe or destroy things while it runs.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace platform {

class Behaviour;
HandleId BehaviourHandleOf(const Behaviour* behaviour);

using SignalConnection = uint64_t;

template <class... Args>
class Signal {
  public:
    SignalConnection Connect(std::function<void(Args...)> handler) {
        slots_.push_back(std::make_unique<Slot>(Slot{std::move(handler), ++lastId_, {}, false, {}}));
        return lastId_;
    }

    // The handler ends with the behaviour; Disconnect(owner, method) removes it, like `-=`.
    template <class T>
    SignalConnection Connect(T* owner, void (T::*method)(Args...)) {
        auto slot = std::make_unique<Slot>(Slot{[owner, method](Args... a) { (owner->*method)(a...); },
                                                ++lastId_,
                                                BehaviourHandleOf(owner),
                                                true,
                                                {}});
        std::memcpy(slot->method, &method, std::min(sizeof(method), sizeof(slot->method)));
        slots_.push_back(std::move(slot));
        return lastId_;
    }

    void Disconnect(SignalConnection id) {
        for (auto& s : slots_)
            if (s->id == id) Kill(*s);
    }

    template <class T>
    void Disconnect(T* owner, void (T::*method)(Args...)) {
        char key[sizeof(Slot::method)] = {};
        std::memcpy(key, &method, std::min(sizeof(method), sizeof(key)));
        HandleId h = BehaviourHandleOf(owner);
        for (auto& s : slots_) {
            if (s->id != 0 && s->owned && s->owner == h && std::memcmp(s->method, key, sizeof(key)) == 0) {
                Kill(*s);
                return;  // one `-=` removes one subscription
            }
        }
    }

    void DisconnectAll() {
        ++depth_;  // no compacting under the loop's feet
        for (auto& s : slots_)
            Kill(*s);
        if (--depth_ == 0 && dead_) Compact();
    }

    void Raise(Args... args) {
        ++depth_;
        const size_t count = slots_.size();  // handlers added while raising wait for the next raise
        for (size_t i = 0; i < count; ++i) {
            Slot& s = *slots_[i];  // slots are boxed, so a handler that subscribes moves none of them
            if (s.id == 0) continue;
            if (s.owned && HandleTable::Resolve(s.owner) == nullptr) {
                Kill(s);
                continue;
            }
            s.handler(args...);
        }
        if (--depth_ == 0 && dead_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t HandlerCount() const {
        size_t n = 0;
        for (auto& s : slots_)
            if (s->id != 0 && (!s->owned || HandleTable::Resolve(s->owner) != nullptr)) ++n;
        return n;
    }

  private:
    struct Slot {
        std::function<void(Args...)> handler;
        SignalConnection id;
        HandleId owner;
        bool owned;
        char method[16];
    };

    void Kill(Slot& s) {
        if (s.id == 0) return;
        s.id = 0;
        dead_ = true;
        if (depth_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(slots_, [](const std::unique_ptr<Slot>& s) { return s->id == 0; });
        dead_ = false;
    }

    std::vector<std::unique_ptr<Slot>> slots_;
    SignalConnection lastId_ = 0;
    int depth_ = 0;
    bool dead_ = false;
};

}  // namespace platform
