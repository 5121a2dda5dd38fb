// Templates whose file name differs from the wanted name only in letter case: the bonus shop's names
// are the duration keys ("magnet") while the templates are "RoadElements/Magnet".
#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

class ShopLookup {
  public:
    // The template "folder/name" (folder without the trailing slash), its file name compared without
    // regard to letter case; an exact match wins.
    static platform::SceneObject* TemplateIgnoringCase(std::string_view folder, std::string_view name);
};
