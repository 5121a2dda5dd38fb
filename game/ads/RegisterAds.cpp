/*
 * Makes the ads and analytics behaviours known to the type registry and hooks the set-up of
 * ManagerAds and Anal in before the first scene.
 */
#include "game/ads/RegisterAds.h"

#include "game/ads/ManagerAds.h"

#include "game/ads/Anal.h"
#include "game/ads/UIButtonSendAnal.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void RegisterAds() {
    ManagerAds::Register();
    using Game::Scripts::Anal;
    using Game::Scripts::UI::UIButtonSendAnal;
    platform::TypeRegistry::Register<Anal>("Anal");
    platform::TypeRegistry::Register<UIButtonSendAnal>("UIButtonSendAnal")
        .Field("_button", &UIButtonSendAnal::_button)
        .Field("_eventName", &UIButtonSendAnal::_eventName);
    // Types are registered on every call, but start-up hooks are process-wide: hooking again would
    // run both set-ups twice.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        platform::StartupHooks::BeforeFirstScene(&ManagerAds::Preload);
        platform::StartupHooks::BeforeFirstScene(&Anal::Init);
    }
}
