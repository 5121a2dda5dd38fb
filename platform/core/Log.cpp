#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/core/MainThread.h"

namespace platform {
namespace {

struct Entry {
    int id;
    Log::Listener listener;
};

std::vector<Entry> listeners;
int nextId = 1;
bool echo = true;
std::atomic<Log::EchoFilter> echoFilter = nullptr;
std::mutex echoMutex;

const char* Label(LogType type) {
    switch (type) {
        case LogType::Error:
            return "error";
        case LogType::Assert:
            return "assert";
        case LogType::Warning:
            return "warning";
        case LogType::Log:
            return "info";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

void Deliver(const std::string& message, const std::string& stackTrace, LogType type) {
    // A listener may add or remove listeners, or log again: walk a copy.
    auto snapshot = listeners;
    // A listener added during this walk first hears the next message.
    for (auto& entry : snapshot)
        entry.listener(message, stackTrace, type);
}

}  // namespace

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (echo) {
        std::string filtered;
        std::string_view shown = message;
        if (EchoFilter filter = echoFilter.load()) shown = filtered = filter(message);
        std::lock_guard lock(echoMutex);
        std::fprintf(stderr, "[%s] %.*s\n", Label(type), int(shown.size()), shown.data());
        if (!stackTrace.empty()) std::fprintf(stderr, "%.*s\n", int(stackTrace.size()), stackTrace.data());
    }
    if (MainThread::IsFrameThread()) {
        if (!listeners.empty()) Deliver(std::string(message), std::string(stackTrace), type);
    } else {
        MainThread::Post([text = std::string(message), trace = std::string(stackTrace), type] {
            Deliver(text, trace, type);
        });
    }
}

int Log::AddListener(Listener listener) {
    listeners.push_back({nextId, std::move(listener)});
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    return nextId++;
}

void Log::RemoveListener(int id) {
    std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
}

void Log::SetEcho(bool on) {
    echo = on;
}

void Log::SetEchoFilter(EchoFilter filter) {
    echoFilter.store(filter);
}

}  // namespace platform
