// Behaviour types: each registered once under its literal name with its data settings, so data files
// can create it and instantiation can copy it and remap the references it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ClassStatics.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace platform {

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    // Registering the same type again under the same name is harmless; another type under a taken
    // name is a programming error and aborts.
    template <class T>
    static TypeBuilder<T> Register(std::string name);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

  private:
    static void Add(TypeInfo& info);
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        for (auto& f : info_.fields)
            if (f.name == name) return *this;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Behaviour& b, const nlohmann::json& j, LoadContext& ctx) {
            return FieldCodec<M>::Read(j, static_cast<T&>(b).*member, ctx);
        };
        if constexpr (FieldCodec<M>::kHoldsReference)
            f.remap = [member](Behaviour& b, const RemapTable& map) {
                FieldCodec<M>::Remap(static_cast<T&>(b).*member, map);
            };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A setting that goes through code rather than straight into a member.
    template <class V>
    TypeBuilder& Setting(std::string name, void (*apply)(T&, V)) {
        for (auto& f : info_.fields)
            if (f.name == name) return *this;
        FieldInfo f;
        f.name = std::move(name);
        f.read = [apply](Behaviour& b, const nlohmann::json& j, LoadContext& ctx) {
            V value{};
            if (!FieldCodec<V>::Read(j, value, ctx)) return false;
            apply(static_cast<T&>(b), std::move(value));
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The type's class-wide fields, restored to their values of now when the last engine ends.
    template <class... F>
    TypeBuilder& Statics(F*... fields) {
        (ClassStatics::Keep(fields), ...);
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    TypeInfo& info = TypeOf<T>();
    if (!info.registered) {
        info.name = std::move(name);
        info.registered = true;
        Add(info);
    }
    return TypeBuilder<T>(info);
}

}  // namespace platform
