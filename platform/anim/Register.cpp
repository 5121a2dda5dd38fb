#include "platform/anim/Register.h"

#include "platform/anim/AnimController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        // The behaviour's own flag: the game switches pick-up animations off in data.
        .Setting<bool>("enabled", [](Animator& a, bool on) { a.SetEnabled(on); });
    Resources::RegisterLoader(AnimController::kExtension, &AnimController::Load);
}

}  // namespace platform
