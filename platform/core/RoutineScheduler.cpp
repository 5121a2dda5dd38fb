/*
 * Runs coroutines for their owners: Start runs one up to its first wait, and two passes,
 * ResumeTimed and ResumeEndOfFrame, later resume those whose wait is over. Each suspended
 * routine's wait is stored in its promise, and the promise's index leads back to its entry.
 * Finished entries are only marked dead, so indices hold while loops and nested resumes are under
 * way. Compact closes the gaps and renumbers, so it must not be called while a routine is running.
 */
#include "platform/core/RoutineScheduler.h"

#include <cstdlib>
#include <new>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Coroutine frames, pooled by size class. Not under AddressSanitizer, which must see every free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled
// The link is written into the freed frame's own memory, so the lists need no storage per block.
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeLists[kClasses] = {};

// Absorbs rounding in summed frame times: a wait until 1.0 is over at 0.9999995.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t c = (size + kClass - 1) / kClass;
    if (kPoolFrames && c < kClasses && freeLists[c]) {
        FreeBlock* b = freeLists[c];
        freeLists[c] = b->next;
        return b;
    }
    // Rounded up to the full class so that any later frame of the class fits: 100 bytes is class 2
    // and takes 128.
    if (kPoolFrames && c < kClasses) size = c * kClass;
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    // Must compute the class just as operator new does, or a block would land in a list of larger
    // frames.
    std::size_t c = (size + kClass - 1) / kClass;
    if (kPoolFrames && c < kClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = freeLists[c];
        freeLists[c] = b;
        return;
    }
    std::free(p);
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds) {
    h.promise().scheduler->SetWait(h, kind, seconds);
}
void SetCondition(Routine::Handle h, bool (*condition)(void*), void* self) {
    h.promise().scheduler->SetCondition(h, condition, self);
}
void SetAwaited(Routine::Handle h, HandleId awaited) {
    h.promise().scheduler->SetAwaited(h, awaited);
}
}  // namespace detail

bool Routine::ChildAwaiter::await_suspend(Handle outer) {
    RoutineScheduler* s = outer.promise().scheduler;
    // The child runs at once, up to its first wait, and may end or stop the outer routine before
    // Start returns.
    RoutineHandle inner = s->Start(std::move(child), s->OwnerOf(outer));
    if (s->StopRequested(outer)) return true;  // stays suspended; the scheduler ends it
    // The child has already ended, so returning false lets the outer routine go on without
    // suspending. Waiting here would last forever, as only the child's Finish wakes a waiter.
    if (!inner.IsRunning()) return false;
    s->SetAwaited(outer, inner.id);
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// Takes over the coroutine frame. The returned handle may already be dead if the routine never
// waited; an empty Routine gives an empty handle.
RoutineHandle RoutineScheduler::Start(Routine routine, HandleId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& p = h.promise();
    p.scheduler = this;
    p.self = HandleTable::Acquire(&p);
    p.index = entries_.size();
    // Copied out before Resume, which may destroy the promise.
    RoutineHandle result{p.self};
    entries_.push_back({h, owner});
    Resume(p.index);
    return result;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = WaitKind::None;
    // While this is set, Stop and StopOwnedBy only leave a request, because a frame must not be
    // destroyed while it is executing.
    entries_[index].running = true;
    h.resume();
    // The list may have grown while the routine ran.
    Entry& e = entries_[index];
    e.running = false;
    if (h.done() || e.stop) Finish(index);
}

void RoutineScheduler::Finish(size_t index) {
    Entry& e = entries_[index];
    if (e.dead) return;
    Routine::Handle h = e.handle;
    HandleId id = h.promise().self;
    // An exception ends only its own routine: it is logged here, and waiters go on as after a
    // normal end.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Exception(fmt::format("Routine ended by an exception: {}", ex.what()), "");
        } catch (...) {
            Log::Exception("Routine ended by an unknown exception", "");
        }
    }
    HandleTable::Release(id);
    // Marked dead before the frame is destroyed, so that destructors of its locals that call back
    // into the scheduler find the entry closed.
    e.dead = true;
    e.handle = {};
    ++dead_;
    h.destroy();
    // Whoever waited for it goes on in this same frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& w = entries_[i];
        if (w.dead || w.running) continue;
        auto& wp = w.handle.promise();
        if (wp.wait == WaitKind::Routine && wp.awaited == id) Resume(i);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    auto* p = static_cast<Routine::promise_type*>(HandleTable::Resolve(handle.id));
    if (!p) return;
    Entry& e = entries_[p->index];
    // A routine that stops itself runs on to its next wait or its end, and Resume then finishes
    // it.
    if (e.running) {
        e.stop = true;
    } else {
        Finish(p->index);
    }
}

void RoutineScheduler::StopOwnedBy(HandleId owner) {
    // The size is read afresh each time, since Finish can resume waiters that start more routines.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || !(e.owner == owner)) continue;
        if (e.running) {
            e.stop = true;
        } else {
            Finish(i);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        // Nobody waits on anything any more: end frames without resuming waiters.
        HandleTable::Release(e.handle.promise().self);
        e.handle.destroy();
        e.dead = true;
        ++dead_;
    }
    Compact();
}

bool RoutineScheduler::Due(const Routine::promise_type& p) const {
    switch (p.wait) {
        case WaitKind::GameTime:
            return time_.gameTime + kTimeEpsilon >= p.until;
        case WaitKind::RealTime:
            return time_.realTime + kTimeEpsilon >= p.until;
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Condition:
            return p.condition(p.conditionSelf);
        default:
            // End-of-frame and routine waits are never due here; ResumeEndOfFrame and Finish wake
            // them.
            return false;
    }
}

void RoutineScheduler::ResumeTimed() {
    // Fixed up front: routines started during this pass have already had their first run.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running) continue;
        auto& p = e.handle.promise();
        // Waits count from the frame after the one they were made in.
        if (p.epoch >= time_.frameCount || p.wait == WaitKind::EndOfFrame) continue;
        if (Due(p)) Resume(i);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Raised before the loop, so a wait made earlier with epoch 4 is resumed in pass 5, while one
    // made during pass 5 gets epoch 5 and is left for the next pass.
    ++endEpoch_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.running) continue;
        auto& p = e.handle.promise();
        if (p.wait == WaitKind::EndOfFrame && p.epoch < endEpoch_) Resume(i);
    }
}

void RoutineScheduler::Compact() {
    if (dead_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        if (out != i) entries_[out] = entries_[i];
        // Stop, OwnerOf and StopRequested find the entry through this index, so it must follow
        // every move. Survivors keep their order, and so the order in which they are resumed.
        entries_[out].handle.promise().index = out;
        ++out;
    }
    entries_.resize(out);
    dead_ = 0;
}

void RoutineScheduler::SetWait(Routine::Handle h, WaitKind kind, double seconds) {
    auto& p = h.promise();
    p.wait = kind;
    p.epoch = kind == WaitKind::EndOfFrame ? endEpoch_ : time_.frameCount;
    // Stored as an absolute time: 2 seconds from 12.5 gives 14.5. Zero seconds still waits for the
    // next frame because of the epoch.
    if (kind == WaitKind::GameTime) p.until = time_.gameTime + seconds;
    if (kind == WaitKind::RealTime) p.until = time_.realTime + seconds;
}

void RoutineScheduler::SetCondition(Routine::Handle h, bool (*condition)(void*), void* self) {
    auto& p = h.promise();
    p.wait = WaitKind::Condition;
    p.epoch = time_.frameCount;
    p.condition = condition;
    // Points to the awaiter, which lives in the suspended frame, so it is valid for as long as the
    // wait lasts.
    p.conditionSelf = self;
}

// Needs no epoch or time, as the awaited routine's Finish does the waking. The awaited routine
// must still be running when this is called.
void RoutineScheduler::SetAwaited(Routine::Handle h, HandleId awaited) {
    auto& p = h.promise();
    p.wait = WaitKind::Routine;
    p.awaited = awaited;
}

bool RoutineScheduler::StopRequested(Routine::Handle h) const {
    return entries_[h.promise().index].stop;
}

HandleId RoutineScheduler::OwnerOf(Routine::Handle h) const {
    return entries_[h.promise().index].owner;
}

}  // namespace platform
