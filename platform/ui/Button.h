// A button: a press and a release over it make a click, which raises onClick while it is interactable.
#pragma once

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISignal.h"

namespace platform {

class Button : public Selectable {
  public:
    static void Register();

    UISignal<> onClick;
    // Every click that goes through, on any button: one place for the game's click sound.
    static inline Signal<Button&> clicked;

    // Clicks it from code, as the player would.
    void Click();

    unsigned PointerEvents() const override { return Selectable::PointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEvent&) override { Click(); }
};

}  // namespace platform
