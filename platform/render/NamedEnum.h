// Reads an enumeration setting written by name ("soft") or by its number, so data files stay readable.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/core/LoadContext.h"

namespace platform {

template <class E>
bool ReadNamedEnum(const nlohmann::json& j, E& out, std::initializer_list<std::pair<const char*, E>> names,
                   LoadContext& ctx) {
    if (j.is_string()) {
        for (auto& [name, value] : names)
            if (j.get<std::string>() == name) {
                out = value;
                return true;
            }
    } else if (j.is_number_integer()) {
        for (auto& [name, value] : names)
            if (j.get<long long>() == static_cast<long long>(value)) {
                out = value;
                return true;
            }
    }
    std::string expected = "one of";
    for (auto& [name, value] : names)
        expected += std::string(expected.size() > 6 ? ", \"" : " \"") + name + "\"";
    return ctx.Fail(expected);
}

}  // namespace platform
