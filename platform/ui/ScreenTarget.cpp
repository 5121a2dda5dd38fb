/*
 * Searches the objects of the given name in turn and reports the first whose UIRect is non-empty,
 * leaving `centre` untouched when none qualifies.
 */
#include "platform/ui/ScreenTarget.h"

#include "platform/core/Objects.h"
#include "platform/ui/UIRect.h"

namespace platform {

bool FindScreenTarget(std::string_view name, glm::vec2& centre) {
    for (SceneObject* o : Objects::FindAll(name, false)) {
        auto* rect = o->GetBehaviour<UIRect>();
        if (!rect || rect->ScreenRect().Empty()) continue;
        centre = rect->ScreenRect().Center();
        return true;
    }
    return false;
}

}  // namespace platform
