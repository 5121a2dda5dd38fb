#include "game/flow/Helpers.h"

#include "platform/core/Objects.h"

platform::SceneObject* Helpers::Find(std::string_view name) {
    return platform::Objects::FindIncludingInactive(name);
}

std::vector<platform::SceneObject*> Helpers::FindAll(std::string_view name) {
    return platform::Objects::FindAllByNamePart(name, true);
}
