/*
 * Keeps one process-wide list of layer names, whose positions serve as the sort order. Set
 * replaces the whole list, so indexes obtained earlier may no longer match.
 */
#include "platform/ui/SortingLayers.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<std::string>& List() {
    static std::vector<std::string> names{"Default"};
    return names;
}

}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    List() = std::move(names);
}

const std::vector<std::string>& SortingLayers::Names() {
    return List();
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& names = List();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    // "Default" keeps the place Set was given, so its index need not be 0.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == "Default") return int(i);
    return 0;
}

}  // namespace platform
