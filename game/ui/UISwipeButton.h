// An on-screen button that stands for one swipe direction: its click raises OnSwipe with it.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/ui/UISignal.h"

namespace platform {
class Button;
}

namespace Game::Scripts::UI {

enum class SwipeDirection : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

class UISwipeButton : public platform::Behaviour {
  public:
    platform::UISignal<SwipeDirection> OnSwipe;
    platform::Ref<platform::Button> _button;
    SwipeDirection _swipeDirection = SwipeDirection::Left;

    void Swipe();

    void OnCreate() override;

    static void Register();
};

}  // namespace Game::Scripts::UI
