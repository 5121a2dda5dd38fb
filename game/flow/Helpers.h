// Lookups of scene objects by exact name or name part, active or not, templates included.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

class Helpers {
  public:
    // The first loaded object named exactly `name`, active or not; none when there is none.
    static platform::SceneObject* Find(std::string_view name);
    // The same object's behaviour of type T; none when the first object of that name has no T.
    template <class T>
    static T* Find(std::string_view name) {
        platform::SceneObject* o = Find(name);
        return o ? o->GetBehaviour<T>() : nullptr;
    }
    // Every object whose name contains `name`, in the engine's order.
    static std::vector<platform::SceneObject*> FindAll(std::string_view name);
};
