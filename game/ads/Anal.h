// The one place that talks to the analytics SDK: made before the first scene, it checks the SDK and
// reports the app start; Log sends an event (with typed parameters) and echoes it to the game log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"

namespace Game::Scripts {

// A parameter value of any type the game may hand in: the supported kinds, "absent", or another
// type known only by its name.
struct AnalValue {
    struct Absent {};
    struct Unsupported {
        std::string typeName;
    };
    std::variant<Absent, std::string, std::int32_t, float, double, std::int64_t, bool, Unsupported> value;

    AnalValue() = default;
    AnalValue(std::nullptr_t) {}
    AnalValue(const char* v) : value(std::string(v)) {}
    AnalValue(std::string v) : value(std::move(v)) {}
    AnalValue(std::int32_t v) : value(v) {}
    AnalValue(float v) : value(v) {}
    AnalValue(double v) : value(v) {}
    AnalValue(std::int64_t v) : value(v) {}
    AnalValue(bool v) : value(v) {}
    template <class T>
    static AnalValue Other(const T&) {
        AnalValue a;
        a.value = Unsupported{platform::DemangledName(typeid(T))};
        return a;
    }
};

// Parameter names to values, in the order they are sent.
using AnalParameters = std::vector<std::pair<std::string, AnalValue>>;

class Anal : public platform::Behaviour {
  public:
    static void Register();

    // Before the first scene: "__Anal__", kept across scenes.
    static void Init();
    static void Log(const std::string& eventName);
    static void Log(const std::string& eventName, const AnalParameters& parameters);

    void OnCreate() override;
};

}  // namespace Game::Scripts
