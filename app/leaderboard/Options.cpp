#include "app/leaderboard/Options.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace leaderboard {
namespace {

bool ParseNumber(std::string_view text, long low, long high, long& out) {
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && failure == std::errc() && end == text.data() + text.size() && out >= low &&
           out <= high;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "sprintway-leaderboard").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home && *home ? home : ".") / ".local/share/sprintway-leaderboard")
        .string();
}

// Walks a command line: switches without a value are looked up in `flags`, the rest take one.
template <typename Flag, typename Value>
bool Walk(int argc, const char* const* argv, StoreOptions& store, std::string& error, Flag flag,
          Value value) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (flag(name)) continue;
        if (name.substr(0, 2) != "--" || i + 1 >= argc) {
            error = name.substr(0, 2) == "--" ? std::string(name) + " needs a value"
                                              : "unexpected " + std::string(name);
            return false;
        }
        const std::string_view text = argv[++i];
        if (name == "--db") {
            store.db = text;
        } else if (name == "--data-dir") {
            if (text.empty()) return error = "--data-dir needs a folder", false;
            store.dataDir = text;
        } else if (!value(name, text)) {
            if (error.empty()) error = "unknown switch " + std::string(name);
            return false;
        }
    }
    if (store.db.empty())
        if (const char* db = std::getenv("SPRINTWAY_LEADERBOARD_DB")) store.db = db;
    if (store.dataDir.empty()) store.dataDir = DefaultDataDir();
    return true;
}

}  // namespace

const char* const serverUsage =
    "usage: leaderboard [--port N] [--bind ADDRESS] [--data-dir DIR] [--db postgresql://...]\n"
    "                   [--rate N] [--burst N] [--submits-per-minute N] [--submit-burst N] [--max-run-kb N]\n"
    "The shared leaderboard's HTTP API (port 8090 on 127.0.0.1 unless given; --port 0 picks a free one).\n"
    "Runs are kept in DIR/leaderboard.db, or in PostgreSQL with --db or SPRINTWAY_LEADERBOARD_DB.\n"
    "  --rate N, --burst N     requests a second from one address, and how many may come at once\n"
    "  --submits-per-minute N, --submit-burst N   the same for submitted runs\n"
    "  --max-run-kb N          the largest recording taken\n";

const char* const verifierUsage =
    "usage: leaderboard-verifier [--game PATH] [--data-dir DIR] [--db postgresql://...] [--once] [--id "
    "NAME]\n"
    "                            [--lease-seconds N] [--frames N] [--cpu-seconds N] [--wall-seconds N]\n"
    "                            [--memory-mb N] [--poll-ms N]\n"
    "Replays the submitted runs with the game (by default the sprintway beside this program) and\n"
    "writes their verdicts; --once judges what is queued, waiting out other verifiers' leases, and exits.\n"
    "  --frames N        the longest run replayed      --cpu-seconds N, --wall-seconds N  a replay's time\n"
    "  --memory-mb N     a replay's address space (0: no limit)\n"
    "  --lease-seconds N how long a claimed run stays this verifier's (longer than --wall-seconds)\n";

std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error) {
    ServerOptions o;
    long n = 0;
    const bool ok = Walk(
        argc, argv, o.store, error,
        [&](std::string_view name) { return (name == "--help" || name == "-h") && (o.help = true); },
        [&](std::string_view name, std::string_view text) {
            auto number = [&](long low, long high) {
                if (!ParseNumber(text, low, high, n))
                    error = "bad value for " + std::string(name) + ": " + std::string(text);
                return error.empty();
            };
            if (name == "--port") return number(0, 65535) && ((o.port = int(n)), true);
            if (name == "--bind") {
                in_addr address{};
                if (::inet_pton(AF_INET, std::string(text).c_str(), &address) != 1)
                    return error = "--bind needs an IPv4 address", false;
                o.bind = text;
                return true;
            }
            if (name == "--rate")
                return number(0, 1'000'000) && ((o.limits.requestsPerSecond = double(n)), true);
            if (name == "--burst") return number(1, 1'000'000) && ((o.limits.requestBurst = double(n)), true);
            if (name == "--submits-per-minute")
                return number(0, 60'000'000) && ((o.limits.submitsPerMinute = double(n)), true);
            if (name == "--submit-burst")
                return number(1, 1'000'000) && ((o.limits.submitBurst = double(n)), true);
            if (name == "--max-pending")
                return number(1, 1'000'000) && ((o.limits.maxPendingPerAddress = int(n)), true);
            if (name == "--max-run-kb")
                return number(1, 64 * 1024) && ((o.limits.maxRunBytes = size_t(n) * 1024), true);
            return false;
        });
    if (!ok) return std::nullopt;
    return o;
}

std::optional<VerifierOptions> ParseVerifierOptions(int argc, const char* const* argv, std::string& error) {
    VerifierOptions o;
    long n = 0;
    const bool ok = Walk(
        argc, argv, o.store, error,
        [&](std::string_view name) {
            if (name == "--help" || name == "-h") return o.help = true;
            if (name == "--once") return o.once = true;
            return false;
        },
        [&](std::string_view name, std::string_view text) {
            auto number = [&](long low, long high) {
                if (!ParseNumber(text, low, high, n))
                    error = "bad value for " + std::string(name) + ": " + std::string(text);
                return error.empty();
            };
            if (name == "--game") return !text.empty() && ((o.game = text), true);
            if (name == "--id") return !text.empty() && text.size() <= 200 && ((o.id = text), true);
            if (name == "--lease-seconds") return number(1, 86400) && ((o.leaseSeconds = int(n)), true);
            if (name == "--poll-ms") return number(1, 600'000) && ((o.pollMs = int(n)), true);
            if (name == "--frames") return number(1, 100'000'000) && ((o.limits.maxFrames = n), true);
            if (name == "--cpu-seconds") return number(1, 86400) && ((o.limits.cpuSeconds = int(n)), true);
            if (name == "--wall-seconds") return number(1, 86400) && ((o.limits.wallSeconds = int(n)), true);
            if (name == "--memory-mb") return number(0, 1 << 20) && ((o.limits.memoryMb = n), true);
            return false;
        });
    if (!ok) return std::nullopt;
    if (o.leaseSeconds == 0) o.leaseSeconds = o.limits.wallSeconds + 60;
    if (o.leaseSeconds <= o.limits.wallSeconds) {
        error =
            "--lease-seconds must be longer than --wall-seconds, or a slow replay loses its run to another "
            "verifier";
        return std::nullopt;
    }
    if (o.id.empty()) {
        char host[256] = {};
        ::gethostname(host, sizeof(host) - 1);
        o.id = std::string(host) + ":" + std::to_string(::getpid());
    }
    if (o.game.empty() && argc > 0) {
        std::error_code ec;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) self = argv[0];
        // Installed, the game is beside the verifier; in the build tree, in its own folder.
        o.game = (self.parent_path() / "sprintway").string();
        const std::filesystem::path built = self.parent_path().parent_path() / "sprintway" / "sprintway";
        if (!std::filesystem::exists(o.game, ec) && std::filesystem::exists(built, ec))
            o.game = built.string();
    }
    return o;
}

}  // namespace leaderboard
