#include "game/flow/Helpers.h"

#include "platform/core/Engine.h"
#include "platform/core/Objects.h"

// Scene objects come before templates: a panel placed in the scene from a template shares its name
// with the template's root, and the lookups must find the one on screen.
platform::SceneObject* Helpers::Find(std::string_view name) {
    platform::SceneObject* firstTemplate = nullptr;
    for (auto& o : platform::Engine::Current().AllObjects()) {
        if (o->IsDestroyed() || o->Name() != name) continue;
        if (!o->IsTemplate()) return o.get();
        if (!firstTemplate) firstTemplate = o.get();
    }
    return firstTemplate;
}

std::vector<platform::SceneObject*> Helpers::FindAll(std::string_view name) {
    return platform::Objects::FindAllByNamePart(name, true);
}
