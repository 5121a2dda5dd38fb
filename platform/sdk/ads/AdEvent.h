// An ad's event (closed, failed to open, loaded): multicast in subscription order, and safe to
// subscribe to and raise from any thread, since the ad network raises it on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    uint64_t Connect(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastId_, std::make_shared<Handler>(std::move(handler)));
        return lastId_;
    }
    AdEvent& operator+=(Handler handler) {
        Connect(std::move(handler));
        return *this;
    }
    void Disconnect(uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void DisconnectAll() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    size_t HandlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    // Handlers run without the lock held, so they may subscribe, unsubscribe or raise again.
    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot.reserve(handlers_.size());
            for (auto& h : handlers_)
                snapshot.push_back(h.second);
        }
        for (auto& h : snapshot)
            (*h)(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> handlers_;
    uint64_t lastId_ = 0;
};

}  // namespace platform
