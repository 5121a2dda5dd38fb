#include "game/ads/Anal.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Objects.h"
#include "platform/core/TypeRegistry.h"
#include "platform/sdk/analytics/Analytics.h"

namespace Game::Scripts {

using platform::Analytics;
using platform::AnalyticsParameter;

void Anal::Init() {
    platform::SceneObject* o = platform::Objects::Create("__Anal__");
    o->AddBehaviour<Anal>();
    o->KeepAcrossScenes();
}

void Anal::OnCreate() {
    // The answer comes later, on the frame thread. The continuation captures nothing, so it does
    // not depend on this object still existing.
    Analytics::CheckAndFixDependenciesAsync().ContinueOnFrameThread([](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            Analytics::LogEvent(Analytics::kEventAppOpen);
            platform::Log::Info("Аналитика инициализирована успешно.");
        } else {
            platform::Log::Error(fmt::format("Не удалось инициализировать аналитику: {}",
                                             platform::DependencyStatusName(status)));
        }
    });
}

void Anal::Log(const std::string& eventName) {
    Analytics::LogEvent(eventName);
    platform::Log::Info("<color=orange>ANALYTICS ANAL->" + eventName + "</color>");
}

// An absent or unsupported value costs only its own parameter, with a warning; the event still
// goes out with the rest. Given level 3 and won true, the SDK gets 3 and 1, while the log shows
// level=3, won=true.
void Anal::Log(const std::string& eventName, const AnalParameters& parameters) {
    if (eventName.empty()) {
        platform::Log::Warning("Analytics event name is null or empty.");
        return;
    }
    std::vector<AnalyticsParameter> sent;
    std::vector<std::string> pieces;
    for (const auto& [name, v] : parameters) {
        std::visit(
            [&, &name = name](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, AnalValue::Absent>) {
                    platform::Log::Warning("Null value for parameter '" + name + "'");
                } else if constexpr (std::is_same_v<T, AnalValue::Unsupported>) {
                    platform::Log::Warning(
                        fmt::format("Unsupported parameter type for key '{}': {}", name, x.typeName));
                } else if constexpr (std::is_same_v<T, std::string>) {
                    sent.emplace_back(name, x);
                    pieces.push_back(name + "=\"" + x + "\"");
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Has its own branch ahead of the general one, so a bool is sent as an integer
                    // 1 or 0.
                    sent.emplace_back(name, std::int64_t(x ? 1 : 0));
                    pieces.push_back(name + "=" + (x ? "true" : "false"));
                } else {
                    sent.emplace_back(name, x);  // ints widen to 64 bits, floats to double
                    pieces.push_back(fmt::format("{}={}", name, x));
                }
            },
            v.value);
    }
    Analytics::LogEvent(eventName, sent);
    platform::Log::Info("<color=orange>ANALYTICS ANAL -> " + eventName + ": " +
                        fmt::format("{}", fmt::join(pieces, ", ")) + "</color>");
}

void Anal::Register() {
    platform::TypeRegistry::Register<Anal>("Anal");
    // Start-up hooks are process-wide: registered once.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    platform::StartupHooks::BeforeFirstScene(&Anal::Init);
}

}  // namespace Game::Scripts
