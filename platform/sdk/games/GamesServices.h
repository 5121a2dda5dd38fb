// The games-services SDK, simulated: activation, a local player who signs in asynchronously, score
// reports to local leaderboards (and, when a shared leaderboard's address is set, the run behind the
// score to that server), and the leaderboard screen as an overlay. Callbacks run on the frame thread
// through the hand-off, at the next frame, never inline. Frame thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class LocalPlayer {
  public:
    // Succeeds unless the build settings say otherwise; the state changes just before the callback.
    void SignIn(std::function<void(bool success)> onDone);
    bool IsSignedIn() const { return signedIn_; }
    const std::string& Id() const { return id_; }
    std::string Name() const;

  private:
    friend class GamesServices;
    bool signedIn_ = false;
    std::string id_ = "local-player";
};

class GamesServices {
  public:
    // Makes the services the active social platform; nothing works before it.
    static void Activate();
    static bool IsActive();
    static LocalPlayer& Player();

    // Needs an active platform and a signed-in player; false in the callback otherwise. With a shared
    // leaderboard, a score that is the last finished run's also sends that run, once.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId,
                            std::function<void(bool success)> onDone);
    // Opens the overlay with the top rows; an empty id means the build setting's leaderboard. With a
    // shared leaderboard, the overlay shows its board for the road of the game.
    static void ShowLeaderboard(const std::string& leaderboardId = {});

    // The game's side, which this SDK cannot see: its last finished run (false when there is none)
    // and the road being played. The app registers them; empty functions unregister.
    struct FinishedRun {
        long id = 0;  // tells runs apart, so that one is sent once
        std::string road;
        std::int64_t score = 0;
        std::string recording;
    };
    static void SetRunSource(std::function<bool(FinishedRun& run)> source);
    static void SetRoadSource(std::function<std::string()> source);

    // Tests: inactive, signed out, overlay closed, file closed.
    static void Reset();
};

}  // namespace platform
