#include "app/sprintway/Modules.h"

#include <filesystem>

#include "game/Register.h"
#include "platform/anim/Register.h"
#include "platform/audio/Register.h"
#include "platform/core/Log.h"
#include "platform/physics/Register.h"
#include "platform/render/Register.h"
#include "platform/sdk/BuildSettings.h"
#include "platform/sdk/Register.h"
#include "platform/ui/Register.h"

namespace sprintway {

void RegisterModules() {
    platform::RegisterAnimTypes();
    platform::RegisterAudioTypes();
    platform::RegisterPhysicsTypes();
    platform::RegisterRenderTypes();
    platform::RegisterUITypes();
    platform::RegisterSdkTypes();
    RegisterGame();
}

bool ApplySettings(const Options& options, std::string&) {
    for (auto& [key, value] : options.settings)
        platform::Log::Info("setting {} = {}", key, value);
    return true;
}

bool HasWindowFrontEnd() {
    return false;
}

int RunWindow(platform::Engine&, const Options&, platform::InputScript&) {
    return 2;
}

}  // namespace sprintway
