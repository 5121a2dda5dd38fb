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
        .Field("unscaledTime", &Animator::unscaledTime);
    // "enabled" among the settings is the behaviour's own flag (the game switches pick-up animations off).
    TypeInfo& info = TypeOf<Animator>();
    bool known = false;
    for (auto& f : info.fields)
        known = known || f.name == "enabled";
    if (!known) {
        FieldInfo enabled;
        enabled.name = "enabled";
        enabled.read = [](Behaviour& b, const nlohmann::json& j, LoadContext& ctx) {
            bool on = true;
            if (!FieldCodec<bool>::Read(j, on, ctx)) return false;
            b.SetEnabled(on);
            return true;
        };
        info.fields.push_back(std::move(enabled));
    }
    Resources::RegisterLoader(AnimController::kExtension, &AnimController::Load);
}

}  // namespace platform
