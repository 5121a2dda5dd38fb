/*
 * Holds the process-wide map from a behaviour type's name to its TypeInfo. Register in the header
 * fills it through Add; Find and All read it, with All returning types in name order. The map
 * stores bare pointers, so a registered TypeInfo must stay alive and in place.
 */
#include "platform/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform {
namespace {
// Built on first use, so registrations made during static initialisation find it ready.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
}  // namespace

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // The demangler's buffer comes from malloc, and is null on failure, which free accepts.
    std::free(name);
    // Engine types read better without their namespace in messages.
    if (result.rfind("platform::", 0) == 0) result.erase(0, 10);
    return result;
}

void TypeRegistry::Add(TypeInfo& info) {
    auto [it, inserted] = Types().emplace(info.name, &info);
    if (!inserted && it->second != &info) {
        std::fprintf(stderr, "behaviour type name \"%s\" registered twice for different types\n",
                     info.name.c_str());
        std::abort();
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types())
        out.push_back(info);
    return out;
}

}  // namespace platform
