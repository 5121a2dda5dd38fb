#include "platform/core/DataShorthands.h"

#include <string>

namespace platform::shorthand {
namespace {

bool IsMiddle(const nlohmann::json& v) {
    return v.is_array() && v == nlohmann::json::array({0.5, 0.5});
}

void ShortenRect(nlohmann::json& node, bool certainlyNew) {
    auto it = node.find("rect");
    if (it == node.end() || !it->is_object()) return;
    nlohmann::json rect = *it;
    if (certainlyNew) {
        if (auto pivot = rect.find("pivot"); pivot != rect.end() && IsMiddle(*pivot)) rect.erase(pivot);
        if (!rect.contains("anchoredPosition")) rect["anchoredPosition"] = {0, 0};
    }
    if (rect == StretchRect()) *it = std::string(kStretch);
}

// Only the exact long form is shortened: one entry of type and settings, its shape named.
void ShortenMesh(nlohmann::json& node) {
    auto behaviours = node.find("behaviours");
    if (node.contains("mesh") || behaviours == node.end() || !behaviours->is_array() || behaviours->empty())
        return;
    const nlohmann::json& entry = behaviours->front();
    if (!entry.is_object() || entry.size() != 2 || entry.value("type", "") != kMeshType) return;
    auto settings = entry.find("settings");
    if (settings == entry.end() || !settings->is_object()) return;
    auto shape = settings->find("mesh");
    if (shape == settings->end() || !shape->is_string()) return;
    nlohmann::json mesh = nlohmann::json::object();
    for (auto& [key, value] : settings->items()) {
        if (key == "mesh") {
            if (value != std::string(kDefaultShape)) mesh["shape"] = value;
        } else if (key == "materials") {
            if (!value.is_array()) return;
            if (value.size() == 1 && value[0].is_string())
                mesh["material"] = value[0];
            else
                mesh["materials"] = value;
        } else if (key == "color" || key == "castShadows" || key == "receiveShadows") {
            mesh[key] = value;
        } else {
            return;
        }
    }
    node["mesh"] = std::move(mesh);
    behaviours->erase(behaviours->begin());
    if (behaviours->empty()) node.erase("behaviours");
}

}  // namespace

const nlohmann::json& StretchRect() {
    static const nlohmann::json rect = {
        {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"anchoredPosition", {0, 0}}, {"sizeDelta", {0, 0}}};
    return rect;
}

void Shorten(nlohmann::json& node, bool certainlyNew) {
    if (!node.is_object()) return;
    ShortenRect(node, certainlyNew);
    ShortenMesh(node);
}

void Lengthen(nlohmann::json& node) {
    if (!node.is_object()) return;
    if (auto rect = node.find("rect"); rect != node.end() && *rect == std::string(kStretch))
        *rect = StretchRect();
    auto mesh = node.find("mesh");
    if (mesh == node.end() || !mesh->is_object() ||
        (mesh->contains("material") && mesh->contains("materials")))
        return;
    for (auto& item : mesh->items()) {
        bool known = false;
        for (auto& k : kMeshKeys)
            known = known || item.key() == k.shortKey;
        if (!known) return;
    }
    if (node.contains("behaviours") && !node["behaviours"].is_array()) return;
    nlohmann::json settings = nlohmann::json::object();
    settings["mesh"] = std::string(kDefaultShape);
    for (auto& k : kMeshKeys)
        if (auto it = mesh->find(k.shortKey); it != mesh->end())
            settings[std::string(k.setting)] = k.shortKey == "material" ? nlohmann::json::array({*it}) : *it;
    nlohmann::json& behaviours = node["behaviours"];
    if (behaviours.is_null()) behaviours = nlohmann::json::array();
    nlohmann::json entry = nlohmann::json::object();
    entry["type"] = std::string(kMeshType);
    entry["settings"] = std::move(settings);
    behaviours.insert(behaviours.begin(), std::move(entry));
    node.erase("mesh");
}

}  // namespace platform::shorthand
