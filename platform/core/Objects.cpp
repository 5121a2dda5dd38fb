/*
 * Looks up scene objects for game code by walking the current engine's object list, and forwards
 * creation, copying and destruction to that engine. Name and tag lookups share one pattern: match
 * the text, then pass the object through Visible, which drops destroyed objects and, unless asked
 * otherwise, inactive ones. Single lookups stop at the first match in list order, while the
 * FindAll forms walk the whole list. The pointers come from get(), so callers borrow them and own
 * nothing.
 */
#include "platform/core/Objects.h"

namespace platform {

// Matches the whole name, case included. With several objects of one name, the earliest in the
// engine's list wins.
SceneObject* Objects::Find(std::string_view name) {
    for (auto& o : Engine::Current().AllObjects())
        if (o->Name() == name && Visible(*o, false)) return o.get();
    return nullptr;
}

SceneObject* Objects::FindIncludingInactive(std::string_view name) {
    for (auto& o : Engine::Current().AllObjects())
        if (o->Name() == name && Visible(*o, true)) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Objects::FindAll(std::string_view name, bool includeInactive) {
    std::vector<SceneObject*> out;
    for (auto& o : Engine::Current().AllObjects())
        if (o->Name() == name && Visible(*o, includeInactive)) out.push_back(o.get());
    return out;
}

// An empty part is found at position 0 of every name, so it returns the first visible object.
SceneObject* Objects::FindByNamePart(std::string_view part, bool includeInactive) {
    for (auto& o : Engine::Current().AllObjects())
        if (o->Name().find(part) != std::string::npos && Visible(*o, includeInactive)) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Objects::FindAllByNamePart(std::string_view part, bool includeInactive) {
    std::vector<SceneObject*> out;
    for (auto& o : Engine::Current().AllObjects())
        if (o->Name().find(part) != std::string::npos && Visible(*o, includeInactive)) out.push_back(o.get());
    return out;
}

SceneObject* Objects::FindWithTag(std::string_view tag) {
    for (auto& o : Engine::Current().AllObjects())
        if (o->Tag() == tag && Visible(*o, false)) return o.get();
    return nullptr;
}

// Returns an empty vector, not an error, when no active object has the tag.
std::vector<SceneObject*> Objects::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : Engine::Current().AllObjects())
        if (o->Tag() == tag && Visible(*o, false)) out.push_back(o.get());
    return out;
}

SceneObject* Objects::Create(std::string name, SceneObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

SceneObject* Objects::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Engine::Current().Instantiate(original, parent);
}

SceneObject* Objects::Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                                  SceneObject* parent) {
    // Placed before its creation steps run, as they may read where they are.
    SceneObject* copy = Engine::Current().Instantiate(original, parent, &position, &rotation);
    return copy;
}

void Objects::Destroy(SceneObject* object, float delay) {
    Engine::Current().Destroy(object, delay);
}
void Objects::Destroy(Behaviour* behaviour) {
    Engine::Current().Destroy(behaviour);
}

}  // namespace platform
