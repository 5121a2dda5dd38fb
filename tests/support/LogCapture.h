// Keeps the log quiet while a test runs and collects its lines, to assert on what was logged.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace testing_support {

class LogCapture {
  public:
    LogCapture() {
        platform::Log::SetEcho(false);
        id_ = platform::Log::AddListener(
            [this](const std::string& m, const std::string&, platform::LogType type) {
                lines.push_back(m);
                types.push_back(type);
            });
    }
    ~LogCapture() {
        platform::Log::RemoveListener(id_);
        platform::Log::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line, one after another with line breaks, for "contains" checks.
    std::string All() const {
        std::string all;
        for (auto& l : lines)
            all += l + "\n";
        return all;
    }
    void Clear() {
        lines.clear();
        types.clear();
    }
    // Whether a line of that type starts with `prefix`.
    bool HasStartingWith(const std::string& prefix, platform::LogType type) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (types[i] == type && lines[i].rfind(prefix, 0) == 0) return true;
        return false;
    }
    bool Has(const std::string& line, platform::LogType type) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line && types[i] == type) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::vector<platform::LogType> types;

  private:
    int id_ = 0;
};

}  // namespace testing_support
