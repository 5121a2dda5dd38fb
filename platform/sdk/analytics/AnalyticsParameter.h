// One parameter of an analytics event: a name and a text, 64-bit integer or double value. Booleans
// are not a kind of their own: the caller decides how to send them.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalyticsParameter(std::string n, T v)
        : name(std::move(n)), value(std::int64_t(v)) {}
    template <std::floating_point T>
    AnalyticsParameter(std::string n, T v) : name(std::move(n)), value(double(v)) {}
};

}  // namespace platform
