/*
 * Turns a button's click into a swipe. OnCreate takes the button on its own object unless one is
 * already set, and connects its click to Swipe, which raises OnSwipe with the configured
 * direction.
 */
#include "game/ui/UISwipeButton.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace Game::Scripts::UI {

void UISwipeButton::OnCreate() {
    if (!_button) _button = Object().GetBehaviour<platform::Button>();
    if (platform::Button* button = _button.Get()) button->onClick.Connect(this, &UISwipeButton::Swipe);
}

void UISwipeButton::Swipe() {
    OnSwipe.Raise(_swipeDirection);
}

void UISwipeButton::Register() {
    // Pairs each direction with its name; a direction added to the enum needs an entry here too.
    platform::EnumNames<SwipeDirection>::Set({{"Left", SwipeDirection::Left},
                                              {"Right", SwipeDirection::Right},
                                              {"Up", SwipeDirection::Up},
                                              {"Down", SwipeDirection::Down}});
    platform::TypeRegistry::Register<UISwipeButton>("UISwipeButton")
        .Field("_button", &UISwipeButton::_button)
        .Field("_swipeDirection", &UISwipeButton::_swipeDirection);
}

}  // namespace Game::Scripts::UI
