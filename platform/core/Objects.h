// Lookups and creation of scene objects in the running engine, and the scene switch. "Active only"
// lookups skip inactive objects and templates; the "including inactive" ones see both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class Objects {
  public:
    static SceneObject* Find(std::string_view name);
    static SceneObject* FindIncludingInactive(std::string_view name);
    static std::vector<SceneObject*> FindAll(std::string_view name, bool includeInactive);
    static SceneObject* FindByNamePart(std::string_view part, bool includeInactive);
    static std::vector<SceneObject*> FindAllByNamePart(std::string_view part, bool includeInactive);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    template <class T>
    static T* FindOfType(bool includeInactive = false) {
        for (auto& o : Engine::Current().AllObjects())
            if (Visible(*o, includeInactive))
                if (T* t = o->GetBehaviour<T>()) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindAllOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (auto& o : Engine::Current().AllObjects())
            if (Visible(*o, includeInactive))
                for (T* t : o->GetBehaviours<T>())
                    out.push_back(t);
        return out;
    }

    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    static SceneObject* Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                    SceneObject* parent = nullptr);
    static void Destroy(SceneObject* object, float delay = 0);
    static void Destroy(Behaviour* behaviour);

    static bool Visible(const SceneObject& o, bool includeInactive) {
        return !o.IsDestroyed() && (includeInactive || o.ActiveInHierarchy());
    }
};

class Scenes {
  public:
    // Switches at the end of the frame; false (and logged) when there is no such scene.
    static bool Load(const std::string& name) { return Engine::Current().RequestScene(name); }
    static const std::string& Current() { return Engine::Current().SceneName(); }
    static Signal<const std::string&>& Loaded() { return Engine::Current().SceneLoaded(); }
};

}  // namespace platform
