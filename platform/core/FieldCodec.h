// Reads one data setting of a behaviour from JSON, and remaps it when it holds references into a
// copied tree. One specialisation per kind of field.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/LoadContext.h"
#include "platform/core/RemapTable.h"
#include "platform/core/Resource.h"
#include "platform/core/SceneObject.h"

namespace platform {

// Declared but not defined, so a field type without a specialisation fails to compile. Enable is
// the slot where the partial specialisations below put their type conditions.
template <class T, class Enable = void>
struct FieldCodec;

// Bool counts as arithmetic in C++, so it is excluded here and left to its own codec, which takes
// only true or false and not 0 or 1.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    // Tells generic code whether this codec has a Remap to call; the vector codec passes on its
    // element's answer.
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        // An integer field refuses any number written with a fraction, even 2.0, because the
        // parser stores that as a float. A floating-point field accepts both 2 and 2.5.
        if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) return ctx.Fail("an integer");
        } else {
            if (!j.is_number()) return ctx.Fail("a number");
        }
        out = j.get<T>();
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("true or false");
        out = j.get<bool>();
        return true;
    }
};

// The names an enumeration may be written with in data files; a type registers them once with
// EnumNames<E>::Set. Without names only numbers are read.
template <class E>
struct EnumNames {
    // The function-local static gives each enumeration type its own list, created on first use.
    static std::vector<std::pair<std::string, E>>& List() {
        static std::vector<std::pair<std::string, E>> names;
        return names;
    }
    static void Set(std::initializer_list<std::pair<const char*, E>> names) {
        // Clearing first makes a repeated registration replace the names instead of doubling them.
        List().clear();
        for (auto& [name, value] : names)
            List().emplace_back(name, value);
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, E& out, LoadContext& ctx) {
        auto& names = EnumNames<E>::List();
        if (j.is_string()) {
            // Names must match exactly, including case. A string that matches none falls through
            // to the failure below.
            for (auto& [name, value] : names)
                if (j.get_ref<const std::string&>() == name) {
                    out = value;
                    return true;
                }
        } else if (j.is_number_integer()) {
            // A number is converted directly and does not need a registered name.
            out = E(j.get<std::underlying_type_t<E>>());
            return true;
        }
        if (names.empty()) return ctx.Fail("an integer (enumeration value)");
        std::string expected = "an integer or one of";
        // With the names Low and High the text reads: an integer or one of "Low", "High".
        for (size_t i = 0; i < names.size(); ++i)
            expected += (i ? ", \"" : " \"") + names[i].first + "\"";
        return ctx.Fail(expected);
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("a string");
        out = j.get<std::string>();
        return true;
    }
};

bool ReadFloats(const nlohmann::json& j, float* out, int n, LoadContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, LoadContext& ctx);
bool ReadEuler(const nlohmann::json& j, glm::quat& out, LoadContext& ctx);

// Covers float vectors of each length N; the array must hold exactly N numbers, which ReadFloats
// writes straight into the vector's components.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext& ctx) {
        return ReadFloats(j, &out[0], N, ctx);
    }
};

// A rotation is written as three angles in degrees, not as four quaternion components.
template <>
struct FieldCodec<glm::quat> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx) {
        return ReadEuler(j, out, ctx);
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, Color& out, LoadContext& ctx) { return ReadColor(j, out, ctx); }
};

// {"object": "Root/Child"} names an object of the same file; {"template": "Folder/Name"} a template.
bool ReadObjectReference(const nlohmann::json& j, LoadContext& ctx, std::function<void(SceneObject*)> assign);

template <>
struct FieldCodec<ObjectRef> {
    static constexpr bool kHoldsReference = true;
    static bool Read(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx) {
        // The lambda keeps a reference to the field itself. For a path into the same file it runs
        // only in ResolveDeferred, so the field must not move or be destroyed before then.
        return ReadObjectReference(j, ctx, [&out](SceneObject* o) { out = ObjectRef(o); });
    }
    static void Remap(ObjectRef& ref, const RemapTable& map);
};

Behaviour* FindBehaviourOfType(SceneObject* object, bool (*matches)(Behaviour*));

// The table stores void*, so the pointer must first go back to Behaviour*, the type it was stored
// as, before dynamic_cast can find the T inside it; casting straight from void* to T* could give a
// wrong address. When the mapped id resolves to nothing the reference stays as it was, and when
// the target is not a T it becomes null.
template <class T>
Ref<T> RemapBehaviour(const Ref<T>& ref, const RemapTable& map) {
    void* p = HandleTable::Resolve(map.Map(ref.Id()));
    return p ? Ref<T>(dynamic_cast<T*>(static_cast<Behaviour*>(p))) : ref;
}

// A reference to a behaviour is written as a reference to its object. The field then takes the
// first behaviour on that object that is a T, so data files cannot choose between two of the same
// type.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kHoldsReference = true;
    static bool Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        // The position is copied now because a deferred assignment runs after the reader has left
        // this field, when the context's path no longer leads here.
        std::string where = ctx.Path();
        return ReadObjectReference(j, ctx, [&out, &ctx, where](SceneObject* o) {
            if (!o) {
                out = nullptr;
                return;
            }
            Behaviour* b =
                FindBehaviourOfType(o, [](Behaviour* x) { return dynamic_cast<T*>(x) != nullptr; });
            if (!b) {
                // The callback returns nothing, so a missing behaviour is reported by recording
                // the error on the context. ResolveDeferred checks for that after each assignment.
                ctx.Fail(where + ": a reference to an object with a behaviour of the field's type");
                return;
            }
            out = Ref<T>(dynamic_cast<T*>(b));
        });
    }
    static void Remap(Ref<T>& ref, const RemapTable& map) { ref = RemapBehaviour<T>(ref, map); }
};

// A resource named by its path, e.g. "Sounds/Hit".
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Resource, T>>> {
    static constexpr bool kHoldsReference = false;
    static bool Read(const nlohmann::json& j, T*& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return ctx.Fail("a resource path (string)");
        // A resource that did not load and one that is of another type both end as null here, and
        // so give the same error.
        out = dynamic_cast<T*>(ctx.LoadResource(j.get<std::string>(), T::kExtension));
        if (!out)
            return ctx.Fail(std::string("an existing resource \"") + j.get<std::string>() + T::kExtension +
                            "\"");
        return true;
    }
};

// Reads an array element by element through the element type's codec, so vectors of references or
// of other vectors work too. Earlier contents are replaced, and the first bad element ends the
// read with the elements up to and including it left in the vector.
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool kHoldsReference = FieldCodec<T>::kHoldsReference;
    static bool Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("an array");
        out.clear();
        out.reserve(j.size());  // elements must not move: deferred references point at them
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, i);
            // The element is created first and read in place, because a reference codec may hold
            // on to its address until deferred references are resolved.
            out.emplace_back();
            if (!FieldCodec<T>::Read(j[i], out.back(), ctx)) return false;
        }
        return true;
    }
    static void Remap(std::vector<T>& v, const RemapTable& map) {
        // Decided at compile time, so element codecs without a Remap still compile and their
        // vectors are left untouched.
        if constexpr (FieldCodec<T>::kHoldsReference)
            for (auto& x : v)
                FieldCodec<T>::Remap(x, map);
    }
};

}  // namespace platform
