#include "platform/render/Material.h"

#include <unordered_map>

#include "platform/core/Resources.h"
#include "platform/render/MaterialFile.h"

namespace platform {
namespace {

// Returns a pointer into the list itself, so setters can write through it; null when the name is
// absent.
template <class V>
auto* FindProperty(V& list, std::string_view name) {
    for (auto& p : list)
        if (p.first == name) return &p;
    return static_cast<decltype(&list[0])>(nullptr);
}

template <class T>
void SetMany(std::vector<std::pair<std::string, T>>& list, std::vector<std::pair<std::string, T>> incoming) {
    std::unordered_map<std::string, size_t> index;
    index.reserve(list.size() + incoming.size());
    for (size_t i = 0; i < list.size(); ++i)
        index.emplace(list[i].first, i);
    for (auto& [name, value] : incoming) {
        auto [it, added] = index.emplace(name, list.size());
        if (added)
            list.emplace_back(std::move(name), value);
        else
            list[it->second].second = value;
    }
}

}  // namespace

void Material::SetColors(std::vector<std::pair<std::string, Color>> properties) {
    SetMany(colors_, std::move(properties));
}

void Material::SetFloats(std::vector<std::pair<std::string, float>> properties) {
    SetMany(floats_, std::move(properties));
}

Color Material::GetColor(std::string_view property) const {
    auto* p = FindProperty(colors_, property);
    return p ? p->second : Color::White();
}

void Material::SetColor(std::string_view property, Color color) {
    if (auto* p = FindProperty(colors_, property))
        p->second = color;
    else
        colors_.emplace_back(std::string(property), color);
}

bool Material::HasColor(std::string_view property) const {
    return FindProperty(colors_, property) != nullptr;
}

float Material::GetFloat(std::string_view property) const {
    auto* p = FindProperty(floats_, property);
    return p ? p->second : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto* p = FindProperty(floats_, property))
        p->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

bool Material::HasFloat(std::string_view property) const {
    return FindProperty(floats_, property) != nullptr;
}

Material Material::InstanceOf(const Material& shared) {
    Material copy(shared);
    // The suffix is added once: "Stone" becomes "Stone (Instance)", and an instance of that keeps
    // the same name.
    if (!shared.instance_) copy.name_ = shared.Name() + " (Instance)";
    copy.instance_ = true;
    return copy;
}

void Material::Register() {
    Resources::RegisterLoader(kExtension, LoadMaterialFile);
}

}  // namespace platform
