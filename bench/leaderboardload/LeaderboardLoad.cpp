// Load on the leaderboard server on loopback: many concurrent clients submitting a real run and
// reading the board, a player's standing and their runs' verdicts, while verifiers started here
// replay what is queued. Bounded in time (--seconds; each request gives up after 5 s); prints the
// requests a second, the 99th percentile of the reads, and the runs verified per second per core of
// processor time the verifiers and their replays used.
//
//   leaderboardload --port N --run FILE --score N --verifier PATH --verifier-args "ARGS"
//                   [--seconds 60] [--clients 64] [--verifiers 2] [--submit-every 10]
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int port = 0;
    std::string run;
    long score = 0;
    std::string verifier;
    std::vector<std::string> verifierArgs;
    int seconds = 60;
    int clients = 64;
    int verifiers = 2;
    int submitEvery = 10;
};

struct Tally {
    long requests = 0, failures = 0, limited = 0, submitted = 0;
    std::vector<double> readMs;
    std::vector<long> ids;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Client(const Settings& s, int index, Clock::time_point end, Tally& tally) {
    httplib::Client http("127.0.0.1", s.port);
    http.set_connection_timeout(std::chrono::seconds(5));
    http.set_read_timeout(std::chrono::seconds(5));
    http.set_keep_alive(true);
    const std::string name = "Load" + std::to_string(index);
    const std::string roads[] = {"City", "Village", "Hutor"};
    const std::string body =
        nlohmann::json{{"road", "City"}, {"name", name}, {"score", s.score}, {"run", s.run}}.dump();
    for (long n = 0; Clock::now() < end; ++n) {
        const bool read = n % s.submitEvery != 0;
        const auto start = Clock::now();
        httplib::Result result = [&] {
            if (!read) return http.Post("/v1/runs", body, "application/json");
            if (n % 3 == 0) return http.Get("/v1/top?road=" + roads[(n / 3) % 3] + "&period=week&limit=10");
            if (n % 3 == 1 && !tally.ids.empty())
                return http.Get("/v1/runs/" + std::to_string(tally.ids.back()));
            return http.Get("/v1/player?road=City&name=" + name);
        }();
        if (!read && result && result->status == 202) {
            ++tally.submitted;
            tally.ids.push_back(nlohmann::json::parse(result->body, nullptr, false).value("id", 0L));
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++tally.requests;
        if (!result || (result->status >= 300 && result->status != 429)) ++tally.failures;
        if (result && result->status == 429) ++tally.limited;
        if (read && result) tally.readMs.push_back(ms);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    std::string runFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--port")
            s.port = std::stoi(value);
        else if (name == "--run")
            runFile = value;
        else if (name == "--score")
            s.score = std::stol(value);
        else if (name == "--verifier")
            s.verifier = value;
        else if (name == "--verifier-args")
            s.verifierArgs = Words(value);
        else if (name == "--seconds")
            s.seconds = std::clamp(std::stoi(value), 1, 3600);
        else if (name == "--clients")
            s.clients = std::clamp(std::stoi(value), 1, 1000);
        else if (name == "--verifiers")
            s.verifiers = std::clamp(std::stoi(value), 0, 64);
        else if (name == "--submit-every")
            s.submitEvery = std::clamp(std::stoi(value), 1, 1000000);
        else {
            std::fprintf(stderr, "leaderboardload: unknown switch %s\n", name.c_str());
            return 2;
        }
    }
    std::ifstream in(runFile);
    std::ostringstream text;
    text << in.rdbuf();
    s.run = text.str();
    if (s.port <= 0 || s.run.empty() || (s.verifiers > 0 && s.verifier.empty())) {
        std::fprintf(stderr, "leaderboardload: needs --port, --run and --verifier\n");
        return 2;
    }

    std::vector<pid_t> verifiers;
    for (int v = 0; v < s.verifiers; ++v) {
        std::vector<std::string> args = {s.verifier, "--id", "load-" + std::to_string(v), "--poll-ms", "50"};
        args.insert(args.end(), s.verifierArgs.begin(), s.verifierArgs.end());
        verifiers.push_back(Spawn(args));
    }
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(s.seconds);
    std::vector<Tally> tallies(size_t(s.clients));
    std::vector<std::thread> clients;
    for (int c = 0; c < s.clients; ++c)
        clients.emplace_back(Client, std::cref(s), c, end, std::ref(tallies[size_t(c)]));
    for (auto& t : clients)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (pid_t pid : verifiers)
        if (pid > 0) ::kill(pid, SIGTERM);
    for (pid_t pid : verifiers)
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    rusage used{};
    ::getrusage(RUSAGE_CHILDREN, &used);
    const double cpu = double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                       double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;

    Tally all;
    for (Tally& t : tallies) {
        all.requests += t.requests;
        all.failures += t.failures;
        all.limited += t.limited;
        all.submitted += t.submitted;
        all.readMs.insert(all.readMs.end(), t.readMs.begin(), t.readMs.end());
        all.ids.insert(all.ids.end(), t.ids.begin(), t.ids.end());
    }
    // The verdicts, asked after the clock stopped.
    long accepted = 0, refused = 0;
    httplib::Client http("127.0.0.1", s.port);
    for (long id : all.ids) {
        auto result = http.Get("/v1/runs/" + std::to_string(id));
        if (!result) continue;
        const std::string status = nlohmann::json::parse(result->body, nullptr, false).value("status", "");
        accepted += status == "accepted";
        refused += status == "refused";
    }
    std::sort(all.readMs.begin(), all.readMs.end());
    auto percentile = [&](double p) {
        return all.readMs.empty()
                   ? 0.0
                   : all.readMs[std::min(all.readMs.size() - 1, size_t(p * double(all.readMs.size())))];
    };
    std::printf("clients: %d for %.1f s, %d verifiers\n", s.clients, seconds, s.verifiers);
    std::printf("requests: %ld (%.0f/s), failed %ld, rate-limited %ld\n", all.requests,
                double(all.requests) / seconds, all.failures, all.limited);
    std::printf("reads: %zu, p50 %.2f ms, p99 %.2f ms\n", all.readMs.size(), percentile(0.5),
                percentile(0.99));
    std::printf("runs: %ld submitted, %ld accepted, %ld refused, %ld still queued\n", all.submitted, accepted,
                refused, all.submitted - accepted - refused);
    std::printf("verified: %.2f runs/s, %.1f s of processor time: %.2f runs/s per core\n",
                double(accepted + refused) / seconds, cpu, cpu > 0 ? double(accepted + refused) / cpu : 0.0);
    return all.failures == 0 ? 0 : 1;
}
