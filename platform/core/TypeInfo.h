// What the engine knows of a behaviour type: its name, how to make and copy one, and its data settings.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"

namespace platform {

class LoadContext;
class RemapTable;

struct FieldInfo {
    std::string name;
    std::function<bool(Behaviour&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(Behaviour&, const RemapTable&)> remap;  // empty when the field holds no reference
};

struct TypeInfo {
    std::string name;
    std::unique_ptr<Behaviour> (*create)() = nullptr;
    std::unique_ptr<Behaviour> (*clone)(const Behaviour&) = nullptr;
    std::vector<FieldInfo> fields;
    bool registered = false;
};

std::string DemangledName(const std::type_info& type);

template <class T>
TypeInfo& TypeOf() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = DemangledName(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] { return std::unique_ptr<Behaviour>(new T()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            t.clone = [](const Behaviour& b) {
                return std::unique_ptr<Behaviour>(new T(static_cast<const T&>(b)));
            };
        return t;
    }();
    return info;
}

}  // namespace platform
