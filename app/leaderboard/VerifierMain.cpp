// leaderboard-verifier: claims the submitted runs one at a time, replays each with the game and
// writes its verdict while its lease holds. Any number of them may share one store; a verifier that
// dies leaves its run to be claimed again when the lease runs out. SIGTERM or SIGINT ends the replay
// under way without a verdict and exits.
#include "app/leaderboard/Options.h"
#include "app/leaderboard/Replay.h"
#include "app/leaderboard/Store.h"

#include <poll.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

std::atomic<bool> stopping{false};

void OnStop(int) {
    stopping = true;
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = leaderboard::ParseVerifierOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "leaderboard-verifier: %s (--help for usage)\n", error.c_str());
        return 2;
    }
    const leaderboard::VerifierOptions& options = *parsed;
    if (options.help) {
        std::fputs(leaderboard::verifierUsage, stdout);
        return 0;
    }
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT})
        sigaction(sig, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<leaderboard::Store> store;
    try {
        store = leaderboard::OpenStore(options.store.db, options.store.dataDir);
    } catch (const leaderboard::StoreError& e) {
        std::fprintf(stderr, "leaderboard-verifier: cannot open the store: %s\n", e.what());
        return 1;
    }
    const int64_t leaseMs = int64_t(options.leaseSeconds) * 1000;
    std::fprintf(stderr, "leaderboard-verifier: %s replaying with %s\n", options.id.c_str(),
                 options.game.c_str());
    while (!stopping) {
        try {
            if (auto run = store->Claim(options.id, NowMs(), leaseMs)) {
                const leaderboard::Verdict verdict = leaderboard::ReplayRun(
                    options.game, run->run, run->road, run->score, options.limits, &stopping);
                if (verdict.kind == leaderboard::Verdict::Kind::Abandoned) {
                    std::fprintf(stderr, "leaderboard-verifier: run %lld left unjudged: %s\n",
                                 static_cast<long long>(run->id), verdict.reason.c_str());
                    if (stopping) break;
                    // Nothing this verifier replays can be judged: better stopped than spinning.
                    return 1;
                }
                const bool accepted = verdict.kind == leaderboard::Verdict::Kind::Accepted;
                const bool written = store->Judge(run->id, options.id, NowMs(), accepted, verdict.reason);
                std::fprintf(
                    stderr, "leaderboard-verifier: run %lld %s%s%s\n", static_cast<long long>(run->id),
                    !written   ? "lost (its lease ran out first)"
                    : accepted ? "accepted"
                               : "refused",
                    written && !accepted ? ": " : "", written && !accepted ? verdict.reason.c_str() : "");
                continue;
            }
            if (options.once && store->Pending() == 0) break;
        } catch (const leaderboard::StoreError& e) {
            std::fprintf(stderr, "leaderboard-verifier: %s\n", e.what());
            if (options.once) return 1;
        }
        // Woken early by a stop signal.
        ::poll(nullptr, 0, options.pollMs);
    }
    return 0;
}
