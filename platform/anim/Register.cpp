#include "platform/anim/Register.h"

#include "platform/anim/AnimController.h"
#include "platform/anim/Animator.h"

namespace platform {

void RegisterAnimTypes() {
    Animator::Register();
    AnimController::Register();
}

}  // namespace platform
