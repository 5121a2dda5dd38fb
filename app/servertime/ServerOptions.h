// The server's command line: where to listen, and the switches tests use to fake a server that is
// stuck in time, slow, failing or talking nonsense.
#pragma once

#include "app/servertime/TimeFormat.h"

#include <optional>
#include <string>

namespace servertime {

struct ServerOptions {
    int port = 8089;  // 0: the system picks one
    std::optional<CivilTime> fixedTime;
    int delayMs = 0;
    int status = 200;
    bool malformed = false;
    bool help = false;
};

// Null with `error` set when the line can't be used.
std::optional<ServerOptions> ParseOptions(int argc, const char* const* argv, std::string& error);

extern const char* const usageText;

}  // namespace servertime
