// The game's log: info, warning and error lines (plus assert and exception), echoed to stderr and
// handed to subscribers of the log-message event. Lines from other threads reach subscribers on the
// frame thread, through the hand-off.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Numbered as the console and the analytics expect them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
  public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace, LogType)>;

    static void Info(std::string_view message) { Write(LogType::Log, message, {}); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message, {}); }
    static void Error(std::string_view message) { Write(LogType::Error, message, {}); }
    static void Assert(std::string_view message) { Write(LogType::Assert, message, {}); }
    static void Exception(std::string_view message, std::string_view stackTrace) {
        Write(LogType::Exception, message, stackTrace);
    }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Info(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Error(std::string_view(fmt::format(f, std::forward<A>(a)...)));
    }

    static void Write(LogType type, std::string_view message, std::string_view stackTrace);

    // The log-message event. Returns an id for RemoveListener. Listeners run on the frame thread.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Tests and headless bots may silence the stderr echo; listeners still run.
    static void SetEcho(bool echo);
    // What the stderr echo shows of a message, e.g. the text without its rich-text tags, which mean
    // something to a label but not to a terminal. Listeners always get the message as it was logged.
    using EchoFilter = std::string (*)(std::string_view message);
    static void SetEchoFilter(EchoFilter filter);
};

}  // namespace platform
