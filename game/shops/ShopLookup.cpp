/*
 * Tries the exact path first and lists the folder only when that fails; the first listed path
 * equal to it in lower case is loaded, and null means none was.
 */
#include "game/shops/ShopLookup.h"

#include <string>

#include "platform/core/Resources.h"
#include "platform/core/TextUtil.h"

platform::SceneObject* ShopLookup::TemplateIgnoringCase(std::string_view folder, std::string_view name) {
    platform::Resources& resources = platform::Resources::Get();
    std::string exact = std::string(folder) + "/" + std::string(name);
    if (resources.Exists(exact, ".json")) return resources.LoadTemplate(exact);
    std::string wanted = platform::Lower(exact);
    for (const std::string& path : resources.List(folder, ".json"))
        if (platform::Lower(path) == wanted) return resources.LoadTemplate(path);
    return nullptr;
}
