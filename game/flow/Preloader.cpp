/*
 * Fills the static village reference on the first pass and removes its own object on every pass.
 */
#include "game/flow/Preloader.h"

#include "platform/core/Objects.h"
#include "platform/core/Resources.h"
#include "platform/core/TypeRegistry.h"

namespace {

// A build without the manager's template still reaches the menus.
platform::SceneObject* CopyOf(std::string_view path) {
    platform::SceneObject* original = platform::Resources::Get().LoadTemplate(path);
    return original ? platform::Objects::Instantiate(*original) : nullptr;
}

}  // namespace

void Preloader::OnCreate() {
    // The reference is static, so it outlasts this object and a later opening finds it set and
    // makes no second copy.
    if (!village) {
        if (platform::SceneObject* v = CopyOf("Village")) {
            village = v;
            // Only a copy that was really made is placed and kept.
            v->SetPosition({-70.9f, 26.52f, 38.5f});
            v->KeepAcrossScenes();
        }
        CopyOf("AdsManager");
    }
    platform::Objects::Destroy(&Object());
}

void Preloader::Register() {
    platform::TypeRegistry::Register<Preloader>("Preloader").Statics(&village);
}
