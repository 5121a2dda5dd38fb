// Class-wide game state (the run state, class-wide timers and events) goes back to its program-start
// values when the last engine ends, so a test or a second engine starts clean. A field is kept by taking
// a copy of its value when it is first registered, which happens before any engine runs.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/Signal.h"

namespace platform {

class ClassStatics {
  public:
    template <class T>
    static void Keep(T* field) {
        static_assert(std::is_copy_assignable_v<T>, "a class-wide field is restored by assignment");
        if (Known(field)) return;
        Add(field, [field, start = *field] { *field = start; });
    }
    template <class... A>
    static void Keep(Signal<A...>* event) {
        if (Known(event)) return;
        Add(event, [event] { event->DisconnectAll(); });
    }
    // For state that is not a plain field (a cache, a file handle): called at engine end.
    static void OnEngineEnd(const void* key, std::function<void()> restore) {
        if (!Known(key)) Add(key, std::move(restore));
    }
    // Run by the outermost engine as it ends; harmless to call again.
    static void RestoreAll();

  private:
    static bool Known(const void* key);
    static void Add(const void* key, std::function<void()> restore);
};

}  // namespace platform
