// The games-services SDK, simulated: activation, a local player who signs in asynchronously, score
// reports to local leaderboards, and the leaderboard screen as an overlay. Callbacks run on the frame
// thread through the hand-off, at the next frame, never inline. Frame thread only.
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

    // Needs an active platform and a signed-in player; false in the callback otherwise.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId,
                            std::function<void(bool success)> onDone);
    // Opens the overlay with the top rows; an empty id means the build setting's leaderboard.
    static void ShowLeaderboard(const std::string& leaderboardId = {});

    // Tests: inactive, signed out, overlay closed, file closed.
    static void Reset();
};

}  // namespace platform
