/*
 * Reads the command line in one pass from left to right and holds the usage text. Switches without
 * a value set their flag at once; the others take the next argument and check it. The first
 * mistake ends the pass with a message, so the caller gets a complete set of options or none. A
 * switch given twice keeps its last value.
 */
#include "app/servertime/ServerOptions.h"

#include <charconv>
#include <string_view>

namespace servertime {
namespace {

// The whole text must be a number: "80x" stops at the x and is refused, as are "+80", " 80" and a
// value too large for an int.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

const char* const usageText =
    "usage: servertime [--port N] [--fixed-time yyyy-MM-ddTHH:mm:ss] [--delay-ms N] [--status N] "
    "[--malformed]\n"
    "Answers every GET, whatever its path, with the local time as \"MM/dd/yyyy hh:mm:ss tt\" (text/plain),\n"
    "listening on 127.0.0.1 only (port 8089 unless given; 0 picks a free one).\n"
    "  --fixed-time T  answer this time instead of the clock\n"
    "  --delay-ms N    wait N ms before answering\n"
    "  --status N      answer with this HTTP status and no time\n"
    "  --malformed     answer a body that is not a time\n";

std::optional<ServerOptions> ParseOptions(int argc, const char* const* argv, std::string& error) {
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            // Reading goes on after this, so a bad switch later in the line still fails.
            options.help = true;
            continue;
        }
        if (name == "--malformed") {
            options.malformed = true;
            continue;
        }
        if (name != "--port" && name != "--fixed-time" && name != "--delay-ms" && name != "--status") {
            error = "unknown switch " + std::string(name);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // Whatever comes next is the value, even another switch: "--port --malformed" is a bad
        // value for --port.
        std::string_view value = argv[++i];
        std::optional<int> number;
        if (name == "--port") {
            number = ParseInt(value, 0, 65535);
            if (number) options.port = *number;
        } else if (name == "--delay-ms") {
            number = ParseInt(value, 0, 3'600'000);
            if (number) options.delayMs = *number;
        } else if (name == "--status") {
            number = ParseInt(value, 100, 599);
            if (number) options.status = *number;
        } else {
            options.fixedTime = ParseIsoTime(value);
            // A good time leaves `number` empty, so it must skip the check below; a bad time falls
            // through to it and gets the common message.
            if (options.fixedTime) continue;
        }
        if (!number) {
            error = "bad value for " + std::string(name) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace servertime
