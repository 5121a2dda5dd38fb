/*
 * Keeps calls that fall due at a game time and makes them from Run. Add stores the method's bytes
 * with the owner's handle, and Cancel only marks entries. Run marks each call it makes, and erases
 * the marked ones at the end.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

void DelayedCalls::Add(Behaviour* owner, HandleId ownerId, Thunk thunk, const void* method, size_t size,
                       float delay) {
    Call c{owner, ownerId, thunk, {}, time_.gameTime + std::max(0.0f, delay), time_.frameCount, false};
    std::memcpy(c.method, method, std::min(size, kMethodSize));
    calls_.push_back(c);
}

bool DelayedCalls::Matches(const Call& c, HandleId owner, const void* method, size_t size) const {
    if (c.cancelled || !(c.ownerId == owner)) return false;
    return method == nullptr || std::memcmp(c.method, method, std::min(size, kMethodSize)) == 0;
}

void DelayedCalls::Cancel(HandleId owner, const void* method, size_t size) {
    for (auto& c : calls_)
        if (Matches(c, owner, method, size)) c.cancelled = true;
}

bool DelayedCalls::Pending(HandleId owner, const void* method, size_t size) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return Matches(c, owner, method, size); });
}

void DelayedCalls::Run() {
    ++running_;
    const size_t count = calls_.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied, because the called method may add calls and move the vector's storage.
        Call c = calls_[i];
        // A call added this frame waits for a later one, even with delay 0.
        if (c.cancelled || c.frame >= time_.frameCount || time_.gameTime + 1e-6 < c.due) continue;
        // Marked first, so Pending no longer counts this call while it runs.
        calls_[i].cancelled = true;
        if (HandleTable::Resolve(c.ownerId) == nullptr) continue;
        try {
            c.thunk(c.owner, c.method);
        } catch (const std::exception& ex) {
            Log::Exception(fmt::format("Delayed call ended by an exception: {}", ex.what()), "");
        }
    }
    // Only the outermost Run erases; a nested one would shift the entries being walked.
    if (--running_ == 0) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace platform
