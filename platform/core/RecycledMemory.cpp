#include "platform/core/RecycledMemory.h"

#include <new>

namespace platform {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 128;  // up to 2 KiB; bigger blocks go to the heap every time
// A size class never holds more than this many blocks, so a crowd that went keeps little behind.
constexpr int kMostKept = 512;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so it can still be read while the thread's statics are being destroyed.
struct Lists {
    FreeBlock* heads[kClasses];
    int counts[kClasses];
    bool open;
    bool closed;
};
thread_local Lists lists{};

// Hands the kept blocks back to the heap when the thread ends; after that, blocks go straight there.
struct Closer {
    ~Closer() {
        lists.closed = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = lists.heads[c]) {
                lists.heads[c] = b->next;
                ::operator delete(b);
            }
    }
    void Arm() {}
};
thread_local Closer closer;

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep;  // 0 for an empty size, which never comes
}

}  // namespace

void* RecycledMemory::Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!RecycledMemory::kOn || c >= kClasses) return ::operator new(size);
    if (FreeBlock* b = lists.closed ? nullptr : lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.counts[c];
        return b;
    }
    return ::operator new(c* kStep);  // the whole class, since any thread may keep it for another
}

void RecycledMemory::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (RecycledMemory::kOn && c < kClasses && !lists.closed && lists.counts[c] < kMostKept) {
        if (!lists.open) {
            lists.open = true;
            closer.Arm();  // its destructor now runs when the thread ends
        }
        FreeBlock* b = static_cast<FreeBlock*>(block);
        b->next = lists.heads[c];
        lists.heads[c] = b;
        ++lists.counts[c];
        return;
    }
    ::operator delete(block);
}

}  // namespace platform
