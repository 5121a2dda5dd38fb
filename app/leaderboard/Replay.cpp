#include "app/leaderboard/Replay.h"

#include "app/leaderboard/RunFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace leaderboard {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

Verdict Refused(std::string reason) {
    return {Verdict::Kind::Refused, std::move(reason)};
}

// A folder of the verifier's own, gone with everything in it when the judging ends.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "leaderboard-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), std::streamsize(text.size()));
    return bool(out.flush());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own words on why it would not replay the run, without this machine's paths: the
// lines it printed as errors, the recording's path turned into "line N".
std::string GameMessage(const std::string& output, const std::string& runPath, const std::string& folder) {
    std::string message;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "sprintway: ";
        if (line.rfind(prefix, 0) != 0) continue;
        line.erase(0, prefix.size());
        if (line.find("ignored \"") != std::string::npos || line.rfind("warning: ", 0) == 0) continue;
        if (line.rfind(runPath + ":", 0) == 0) {
            line.erase(0, runPath.size() + 1);
            line = "line " + line;
        }
        for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder))
            line.replace(at, folder.size(), "");
        // The game quotes the run's own bytes back: a player's screen gets none of its controls, and
        // the store no broken text (the game's own words are plain ASCII).
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
        message += (message.empty() ? "" : "; ") + line;
    }
    return message.substr(0, 600);
}

Verdict JudgeFrames(const std::string& trace, int64_t claimedScore) {
    std::vector<nlohmann::json> frames;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json frame = nlohmann::json::parse(line, nullptr, false);
        if (frame.is_discarded() || !frame.is_object())
            return Refused("The replay's trace could not be read.");
        frames.push_back(std::move(frame));
    }
    auto over = [](const nlohmann::json& frame) { return frame.value("isGameOver", false); };
    if (frames.empty() || !over(frames.back())) return Refused("The run did not end in a game over.");
    size_t onset = frames.size() - 1;
    while (onset > 0 && over(frames[onset - 1]))
        --onset;
    // The shop before the first run shows no run under way either: a game over needs a run before it.
    if (onset == 0) return Refused("The run did not end in a game over.");
    const nlohmann::json& score = frames[onset]["score"];
    if (!score.is_number()) return Refused("The replay's trace could not be read.");
    // The game shows the score cut to a whole number.
    const double shown = std::trunc(score.get<double>());
    if (shown != double(claimedScore))
        return Refused(
            fmt::format("The replay ended with a score of {}, not {}.", int64_t(shown), claimedScore));
    return {Verdict::Kind::Accepted, ""};
}

}  // namespace

Verdict JudgeTrace(const std::string& trace, int64_t claimedScore) {
    try {
        return JudgeFrames(trace, claimedScore);
    } catch (const nlohmann::json::exception&) {
        // A field of another type than the game writes.
        return Refused("The replay's trace could not be read.");
    }
}

Verdict ReplayRun(const std::string& game, const std::string& runText, const std::string& road,
                  int64_t claimedScore, const ReplayLimits& limits, const std::atomic<bool>* stop) {
    const RunSummary summary = Summarise(runText);
    if (!summary.looksLikeRecording) return Refused("That is not a recorded run.");
    if (summary.debugKeys) return Refused("The run was played with the debug keys on.");
    if (!summary.road.empty() && summary.road != road)
        return Refused("The run was recorded on another road.");
    if (summary.frames > limits.maxFrames)
        return Refused(
            fmt::format("The run is longer than the {} frames a replay may take.", limits.maxFrames));

    TempFolder folder;
    if (folder.path.empty()) return {Verdict::Kind::Abandoned, "no temporary folder"};
    const fs::path root = folder.path;
    const std::string runPath = (root / "run.rec").string(), tracePath = (root / "trace.jsonl").string(),
                      dataPath = (root / "data").string();
    std::error_code ec;
    fs::create_directory(dataPath, ec);
    if (ec || !WriteFile(runPath, runText)) return {Verdict::Kind::Abandoned, "cannot write the run"};

    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> args = {
        game,      "--headless", "--replay", runPath,    "--trace",
        tracePath, "--data-dir", dataPath,   "--frames", std::to_string(limits.maxFrames)};
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + root.string(),
                                    "XDG_DATA_HOME=" + dataPath, "TMPDIR=" + root.string(),
                                    "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy",
                                    // The replay asks no server, whatever the build's settings say.
                                    "SPRINTWAY_SERVERTIME_URL=offline:"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string folderText = root.string();

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return {Verdict::Kind::Abandoned, "no pipe"};
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {Verdict::Kind::Abandoned, "cannot start the game"};
    }
    if (child == 0) {
        // Its own process group, so the deadline's kill reaches all of it; dies with the verifier.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const rlim_t cpu = rlim_t(limits.cpuSeconds);
        rlimit cpuLimit{cpu, cpu + 1};
        ::setrlimit(RLIMIT_CPU, &cpuLimit);
        if (limits.memoryMb > 0) {
            const rlim_t bytes = rlim_t(limits.memoryMb) * 1024 * 1024;
            rlimit memory{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::syscall(SYS_close_range, 3u, ~0u, 0u);
        if (::chdir(folderText.c_str()) != 0) ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    const int output = pipeFds[0];
    ::fcntl(output, F_SETFL, O_NONBLOCK);

    std::string captured;
    const auto deadline = Clock::now() + std::chrono::seconds(limits.wallSeconds);
    int status = 0;
    bool exited = false, overtime = false, stopped = false, drained = false;
    while (!exited) {
        if (stop && *stop) {
            stopped = true;
            break;
        }
        if (Clock::now() >= deadline) {
            overtime = true;
            break;
        }
        if (!drained) {
            pollfd ready{output, POLLIN, 0};
            ::poll(&ready, 1, 100);
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::read(output, buffer, sizeof(buffer));
                if (got == 0) drained = true;
                if (got <= 0) break;
                if (captured.size() < limits.outputBytes)
                    captured.append(buffer, std::min(size_t(got), limits.outputBytes - captured.size()));
            }
        } else {
            ::poll(nullptr, 0, 20);
        }
        exited = ::waitpid(child, &status, WNOHANG) == child;
    }
    if (!exited) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ::close(output);

    if (stopped) return {Verdict::Kind::Abandoned, "stopped"};
    if (overtime)
        return Refused(
            fmt::format("The replay took longer than the {} seconds it may take.", limits.wallSeconds));
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return Refused(
                fmt::format("The replay used more than the {} seconds of processor time it may take.",
                            limits.cpuSeconds));
        return Refused(fmt::format("The replay crashed (signal {}).", sig));
    }
    const int code = WEXITSTATUS(status);
    if (code != 0) {
        const std::string message = GameMessage(captured, runPath, folderText);
        if (code == 127 && message.empty()) return {Verdict::Kind::Abandoned, "cannot run the game " + game};
        return Refused("The run could not be replayed" + (message.empty() ? "." : ": " + message));
    }
    return JudgeTrace(ReadFile(tracePath), claimedScore);
}

}  // namespace leaderboard
