#include "game/ui/UISwipeButtonsController.h"

#include "game/runner/PlayerMoveVer3.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace Game::Scripts::UI {

void UISwipeButtonsController::OnCreate() {
    // Cleared first, so that a repeated call does not list a button twice and connect its signal
    // twice.
    _swipeButtons.clear();
    for (UISwipeButton* button : Object().GetBehavioursInChildren<UISwipeButton>(true))
        _swipeButtons.emplace_back(button);
}

void UISwipeButtonsController::OnEnable() {
    for (auto& button : _swipeButtons)
        if (UISwipeButton* b = button.Get())
            b->OnSwipe.Connect(this, &UISwipeButtonsController::Item_OnSwipe);
}

void UISwipeButtonsController::OnDisable() {
    for (auto& button : _swipeButtons)
        if (UISwipeButton* b = button.Get())
            b->OnSwipe.Disconnect(this, &UISwipeButtonsController::Item_OnSwipe);
}

// May come before or after the buttons are connected, since the runner is looked up at each swipe.
void UISwipeButtonsController::Init(PlayerMoveVer3* playerMoveVer3) {
    _playerMoveVer3 = playerMoveVer3;
}

void UISwipeButtonsController::Item_OnSwipe(SwipeDirection obj) {
    PlayerMoveVer3* runner = _playerMoveVer3.Get();
    if (!runner) return;
    switch (obj) {
        case SwipeDirection::Left:
            runner->Left();
            break;
        case SwipeDirection::Right:
            runner->Right();
            break;
        case SwipeDirection::Up:
            runner->Jump();
            break;
        case SwipeDirection::Down:
            break;  // there is no button roll
    }
}

void UISwipeButtonsController::Register() {
    platform::TypeRegistry::Register<UISwipeButtonsController>("UISwipeButtonsController");
}

}  // namespace Game::Scripts::UI
