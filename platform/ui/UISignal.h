// A UI element's event (a button's click, a toggle's change). Listeners are added in code and belong to
// the element they were added to: a copy made by instantiation starts with none.
#pragma once

#include "platform/core/Signal.h"

namespace platform {

template <class... Args>
class UISignal : public Signal<Args...> {
  public:
    UISignal() = default;
    UISignal(const UISignal&) : Signal<Args...>() {}
    UISignal& operator=(const UISignal&) { return *this; }
};

}  // namespace platform
