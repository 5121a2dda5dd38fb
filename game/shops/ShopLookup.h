// Lookups the shops need beyond Helpers: scene objects by name that skip the templates a panel was
// copied from (a copy keeps its template's names), and templates whose file name differs from the
// wanted name only in letter case ("magnet" finds "RoadElements/Magnet").
#pragma once

#include <string_view>

#include "platform/core/SceneObject.h"

class ShopLookup {
  public:
    // The first object of the scene named exactly `name`, active or not; templates are skipped.
    static platform::SceneObject* Find(std::string_view name);
    template <class T>
    static T* Find(std::string_view name) {
        platform::SceneObject* o = Find(name);
        return o ? o->GetBehaviour<T>() : nullptr;
    }
    // The template "folder/name" (folder without the trailing slash), its file name compared without
    // regard to letter case; an exact match wins.
    static platform::SceneObject* TemplateIgnoringCase(std::string_view folder, std::string_view name);
};
